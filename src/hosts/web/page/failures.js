// The page's failure line: one line a kind, said once, with what to do; the error events,
// the blocking Content-Security-Policy, and the program's abort.
(function (parts) {
  'use strict';
  var failure = parts.byId('failure');
  var program = {started: false, aborted: false};

  // A line said again as it stands costs nothing: the pads are read hundreds of times a
  // second.
  function fail(kind, text) {
    var line = failure.querySelector('[data-kind="' + kind + '"]');
    if (line && line.textContent === text) return;
    if (!line) {
      line = document.createElement('p');
      line.dataset.kind = kind;
      failure.appendChild(line);
    }
    line.textContent = text;
    failure.hidden = false;
    parts.linesChanged();
  }
  function mend(kind) {
    if (failure.hidden) return;
    var line = failure.querySelector('[data-kind="' + kind + '"]');
    if (!line) return;
    line.remove();
    failure.hidden = !failure.firstElementChild;
    parts.linesChanged();
  }
  var policyWords = "the page needs script-src 'self' 'wasm-unsafe-eval' (and style-src 'self')";
  function policyBlocked(what) {
    mend('start');
    fail('policy', "The host's Content-Security-Policy blocks " + what + ': ' + policyWords +
         '. Ask whoever serves the page to allow that.');
  }
  function aborted(what) {
    var text = String(what);
    program.aborted = true;
    if (failure.querySelector('[data-kind="policy"]')) return;
    if (/Content.Security.Policy|CSP|unsafe-eval|wasm-eval/i.test(text)) {
      policyBlocked('WebAssembly');
    } else if (/fetching of the wasm|failed to load wasm/.test(text)) {
      fail('files', "The program's file axisprobe.wasm did not load. Put the page's whole " +
           'folder on the server (index.html, page.css, page.js, sw.js, axisprobe.js, ' +
           'axisprobe.wasm, axisprobe.svg), then reload.');
    } else if (!program.started) {
      fail('start', 'The program could not start (' + text + '). Reload the page; if this ' +
           'comes again, the browser cannot run it.');
    } else {
      fail('error', 'The program stopped on an error (' + text + '). Reload the page to ' +
           'start again.');
    }
  }
  window.addEventListener('error', function (event) {
    var text = event.message || String(event.error);
    // An abort throws once it is said.
    if (program.aborted && /Aborted\(/.test(text)) return;
    fail('error', 'The page met an error (' + text + '). If the program no longer answers, ' +
         'reload the page.');
  });
  window.addEventListener('unhandledrejection', function (event) {
    var text = String(event.reason && event.reason.message || event.reason);
    if (program.aborted && /Aborted\(/.test(text)) return;
    fail('error', 'The page met an error (' + text + '). If the program no longer answers, ' +
         'reload the page.');
  });
  // Only what the page cannot run without: its scripts, the WebAssembly, its style (an
  // icon or the offline worker blocked leaves it running).
  document.addEventListener('securitypolicyviolation', function (event) {
    var directive = event.effectiveDirective || event.violatedDirective;
    if (!/^(script|style)-src/.test(directive)) return;
    var blocked = event.blockedURI || 'inline';
    policyBlocked(directive + ' for ' + (blocked === 'wasm-eval' ? 'WebAssembly' : blocked));
  });

  parts.failures = {
    fail: fail,
    mend: mend,
    aborted: aborted,
    started: function () { program.started = true; },
    // Before the program starts: no line but those said from now on.
    clear: function () {
      failure.replaceChildren();
      failure.hidden = true;
    }
  };
})(self.axisprobeParts = self.axisprobeParts || {});
