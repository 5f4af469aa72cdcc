// The page around the program: the picture's place, a line for every way the page cannot
// start or run, the program's files, taps and the on-page keys, the gamepads and the
// devices panel, the sound, the session's report and recording, the end with "Start
// again", and the service worker that keeps the page for use offline. The program's host
// (browser.cpp) calls Module.page.
'use strict';

var Module = (function () {
  var byId = function (id) { return document.getElementById(id); };
  var canvas = byId('screen');
  var failure = byId('failure');
  var program = {started: false, aborted: false};

  // The picture keeps its 4:3 shape in the largest area the lines around it leave, in whole
  // steps of 640 x 480 device pixels once there is room for twice that size.
  function layout() {
    var taken = 0;
    document.querySelectorAll('.around').forEach(function (line) {
      taken += line.offsetHeight;
    });
    var ratio = window.devicePixelRatio || 1;
    var width = document.documentElement.clientWidth * ratio;
    var height = Math.max(window.innerHeight - taken, 0) * ratio;
    var w = Math.min(width, height * 4 / 3);
    var h = w * 3 / 4;
    if (w >= 1280 && h >= 960) {
      var step = Math.floor(Math.min(w / 640, h / 480));
      w = 640 * step;
      h = 480 * step;
    } else {
      w = Math.floor(w);
      h = Math.floor(w * 3 / 4);
    }
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
  }

  // ---- Failures: one line a kind, said once, with what to do.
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
    layout();
  }
  function mend(kind) {
    if (failure.hidden) return;
    var line = failure.querySelector('[data-kind="' + kind + '"]');
    if (!line) return;
    line.remove();
    failure.hidden = !failure.firstElementChild;
    layout();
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

  // ---- The program's rests: a wait for a key that has gone on for a while sleeps longer
  // at a time, and ends at once when a key (the program's host ends it) or a tap comes;
  // the pads are looked at after each rest. The wake comes as a promise's, after the event
  // that brought it is handled. There is no gamepadconnected listener: with one, the
  // browser polls for pads even while the page is given its pads otherwise.
  var resting = null;
  function rest(ms) {
    return new Promise(function (resolve) {
      var timer = setTimeout(end, ms);
      function end() {
        clearTimeout(timer);
        if (resting === end) resting = null;
        resolve();
      }
      resting = end;
    });
  }
  function endRest() {
    if (resting) resting();
  }

  // ---- Taps, the on-page keys, and Enter or Space on the page's own buttons.
  var taps = 0;
  canvas.addEventListener('click', function () {
    ++taps;
    endRest();
  });

  function sendKey(code, key) {
    window.dispatchEvent(new KeyboardEvent('keydown', {code: code, key: key, bubbles: true,
                                                       cancelable: true}));
  }
  var keys = byId('keys');
  var keysToggle = byId('keys-toggle');
  var touchScreen = navigator.maxTouchPoints > 0 ||
      (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches);
  function showKeys(show) {
    keys.hidden = !show;
    keysToggle.setAttribute('aria-pressed', show ? 'true' : 'false');
    layout();
  }
  keys.querySelectorAll('button').forEach(function (button) {
    button.addEventListener('click', function () {
      sendKey(button.dataset.code, button.dataset.key);
    });
  });
  // A finger or a click on one of the page's buttons or links (the report's downloads)
  // leaves the focus where it was, so that Enter afterwards is still the program's.
  document.addEventListener('mousedown', function (event) {
    if (event.target instanceof Element && event.target.closest('button, a')) event.preventDefault();
  });
  keysToggle.addEventListener('click', function () { showKeys(keys.hidden); });
  // Enter and Space on one of the page's buttons are that button's, not the program's.
  window.addEventListener('keydown', function (event) {
    var target = event.target;
    if ((event.key === 'Enter' || event.key === ' ') && target instanceof Element &&
        target.closest('button, summary, a, input, select, textarea')) {
      event.stopImmediatePropagation();
    }
  }, true);

  // ---- The gamepads: one reading of the browser's list at a time, refused readings as
  // none with the reason said, each pad's own report rate, and a generation that changes
  // with the list's shape.
  var pads = [];
  var shapes = [];   // slot by slot: what the generation follows, or null
  var padGeneration = 0;
  var reports = [];  // slot by slot: {timestamp, times: arrivals of new timestamps}
  function blockedWords(error) {
    if (error && error.name === 'SecurityError') {
      return 'The host of this page forbids gamepads (its Permissions-Policy, or the ' +
             'frame it is shown in, does not allow "gamepad"), so no pad can be read: ' +
             'open the page on its own, or ask whoever serves it to allow gamepads.';
    }
    return 'The browser could not read the gamepads (' + String(error && error.message ||
           error) + '), so the page reads none; it tries again all the time.';
  }
  function takePads() {
    var list;
    try {
      list = navigator.getGamepads ? Array.from(navigator.getGamepads() || []) : [];
      mend('gamepad');
    } catch (error) {
      list = [];
      fail('gamepad', blockedWords(error));
    }
    var now = performance.now();
    var changed = list.length !== shapes.length;
    for (var i = 0; i < list.length; ++i) {
      var pad = list[i];
      if (!(pad && pad.connected)) {
        list[i] = null;
        changed = changed || shapes[i] !== null;
        shapes[i] = null;
        reports[i] = null;
        continue;
      }
      var was = shapes[i];
      if (!was || was.id !== pad.id || was.mapping !== pad.mapping ||
          was.axes !== pad.axes.length || was.buttons !== pad.buttons.length) {
        shapes[i] = {id: pad.id, mapping: pad.mapping, axes: pad.axes.length,
                     buttons: pad.buttons.length};
        changed = true;
      }
      var seen = reports[i] || (reports[i] = {timestamp: undefined, times: []});
      if (pad.timestamp !== seen.timestamp) {
        seen.timestamp = pad.timestamp;
        seen.times.push(now);
      }
      while (seen.times.length && seen.times[0] < now - 1000) seen.times.shift();
    }
    shapes.length = list.length;
    if (changed) {
      ++padGeneration;
      panel.shapeChanged = true;
    }
    pads = list;
    return list;
  }
  function pressed(button) {
    return typeof button === 'object' ? button.pressed : button === 1;
  }
  function pressedBits(pad) {
    var bits = 0;
    if (!pad) return 0;
    for (var b = 0; b < pad.buttons.length && b < 32; ++b) {
      if (pressed(pad.buttons[b])) bits |= 1 << b;
    }
    return bits >>> 0;
  }
  // sources: [x from a button?, x, y from a button?, y]; a trigger's value 0 to 1 reads as
  // an axis from -1 to 1.
  function axisValue(pad, fromButton, number) {
    if (fromButton) {
      var button = pad.buttons[number];
      if (button === undefined) return NaN;
      return 2 * (typeof button === 'object' ? button.value : button) - 1;
    }
    return number >= 0 && number < pad.axes.length ? pad.axes[number] : NaN;
  }
  function readPad(index, sources, buttons) {
    var pad = pads[index];
    try {
      if (!pad) return [NaN, NaN, 0, 0];
      var button = function (b) {
        return b >= 0 && b < pad.buttons.length && pressed(pad.buttons[b]) ? 1 : 0;
      };
      return [axisValue(pad, sources[0], sources[1]), axisValue(pad, sources[2], sources[3]),
              button(buttons[0]), button(buttons[1])];
    } catch (error) {
      fail('gamepad', blockedWords(error));
      return [NaN, NaN, 0, 0];
    }
  }

  // ---- The devices panel: what feeds the program, what of the address's choice cannot be
  // had, and on request every pad with its axes, its buttons and its report rate; a click
  // on a pair of axes or on a button chooses it.
  var panel = {
    feed: {pad: -1, axes: [0, 1], buttons: [0, 1]},
    shapeChanged: true,
    list: byId('devices-list'),
    toggle: byId('devices-toggle'),
    timer: null,
    ticks: 0
  };
  var quoted = function (text) { return '"' + text + '"'; };
  function buttonsWords(buttons) {
    if (buttons[0] < 0) return 'no buttons';
    if (buttons[1] < 0) return 'button ' + buttons[0] + ' as A, no B';
    return 'buttons ' + buttons[0] + ',' + buttons[1] + ' as A and B';
  }
  function showFeed(pad, axes, buttons, notes) {
    panel.feed = {pad: pad, axes: axes, buttons: buttons};
    var line = byId('devices-feed');
    var known = pads[pad];
    line.textContent = pad < 0
      ? 'No pad feeds the program.'
      : 'Pad ' + pad + (known ? ' ' + quoted(known.id) : '') + ' feeds the program: axes ' +
        axes[0] + ',' + axes[1] + ' as X and Y, ' + buttonsWords(buttons) + '.';
    var said = byId('devices-notes');
    said.textContent = notes ? "The address's choice is not met: " +
        notes.split('\n').join('; ') + '. The page reads ' +
        (pad < 0 ? 'no pad.' : 'as it would without that part of the address.') : '';
    said.hidden = !notes;
    showPadHint(pad < 0);
    layout();
  }
  // The axes the page gives a pad: the browser's, then (standard mapping) the triggers.
  function padAxes(pad) {
    var axes = [];
    var standard = pad.mapping === 'standard' ? 1 : 0;
    for (var a = 0; a < 64; ++a) {
      var source;
      try {
        source = Module._axisprobe_pad_axis(standard, pad.axes.length, pad.buttons.length, a);
      } catch (error) {
        // Without the program, the browser's own axes.
        source = a < pad.axes.length ? -1 : -2;
      }
      if (source === -2) break;
      axes.push({number: a, fromButton: source >= 0, source: source >= 0 ? source : a});
    }
    return axes;
  }
  function element(tag, className, text) {
    var made = document.createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) made.textContent = text;
    return made;
  }
  function buildList() {
    var list = panel.list;
    var rows = list.querySelector('.pads');
    rows.replaceChildren();
    var any = false;
    pads.forEach(function (pad, index) {
      if (!pad) return;
      any = true;
      var block = element('div', 'pad');
      block.dataset.pad = index;
      block.appendChild(element('h3', '', 'Pad ' + index + ': ' + quoted(pad.id)));
      block.appendChild(element('p', 'facts', ''));
      var axes = padAxes(pad);
      var axesRow = element('div', 'axes');
      for (var a = 0; a < axes.length; a += 2) {
        // An odd last axis pairs with the one before it.
        var pair = a + 1 < axes.length ? [axes[a], axes[a + 1]]
                                       : [axes[Math.max(a - 1, 0)], axes[a]];
        var choice = element('button', 'pair');
        choice.type = 'button';
        choice.dataset.axes = pair[0].number + ',' + pair[1].number;
        choice.title = 'Read axes ' + choice.dataset.axes + ' as X and Y';
        pair.forEach(function (axis) {
          var cell = element('span', 'axis');
          cell.dataset.axis = axis.number;
          cell.dataset.source = axis.source;
          cell.dataset.fromButton = axis.fromButton ? '1' : '';
          choice.appendChild(cell);
        });
        axesRow.appendChild(choice);
      }
      block.appendChild(axesRow);
      var buttonsRow = element('div', 'buttons');
      for (var b = 0; b < pad.buttons.length; ++b) {
        var button = element('button', 'button');
        button.type = 'button';
        button.dataset.button = b;
        button.title = 'Make button ' + b + ' fire button A';
        buttonsRow.appendChild(button);
      }
      block.appendChild(buttonsRow);
      rows.appendChild(block);
    });
    if (!any) {
      rows.appendChild(element('p', '', 'The browser shows no pad yet: press a button on one.'));
    }
    panel.shapeChanged = false;
  }
  function countOf(value) {
    try { return Module._axisprobe_count_of(value); } catch (error) { return '?'; }
  }
  function renderList() {
    if (panel.shapeChanged) buildList();
    panel.list.querySelectorAll('.pad').forEach(function (block) {
      var index = Number(block.dataset.pad);
      var pad = pads[index];
      if (!pad) return;
      var seen = reports[index];
      var feeds = index === panel.feed.pad;
      var facts = (pad.mapping ? 'mapping ' + pad.mapping : 'no standard mapping') + ', ' +
          pad.axes.length +
          ' axes, ' + pad.buttons.length + ' buttons; reports ' + (seen ? seen.times.length : 0) +
          ' times a second' + (feeds ? '; feeds the program' : '');
      var factsLine = block.querySelector('.facts');
      if (factsLine.textContent !== facts) factsLine.textContent = facts;
      var feed = panel.feed;
      block.classList.toggle('feeds', feeds);
      block.querySelectorAll('.pair').forEach(function (pair) {
        pair.classList.toggle('chosen', feeds && pair.dataset.axes === feed.axes.join(','));
      });
      block.querySelectorAll('.axis').forEach(function (cell) {
        var value = axisValue(pad, cell.dataset.fromButton === '1', Number(cell.dataset.source));
        var text = 'axis ' + cell.dataset.axis +
            (cell.dataset.fromButton ? ' (button ' + cell.dataset.source + ')' : '') + ': ' +
            (isNaN(value) ? '-' : value.toFixed(3)) + ' = ' + countOf(value);
        if (cell.textContent !== text) cell.textContent = text;
      });
      block.querySelectorAll('.button').forEach(function (cell) {
        var button = pad.buttons[Number(cell.dataset.button)];
        var value = typeof button === 'object' ? button.value : button;
        var text = cell.dataset.button + ': ' + Number(value).toFixed(2);
        if (cell.textContent !== text) cell.textContent = text;
        cell.classList.toggle('down', pressed(button));
        var number = Number(cell.dataset.button);
        cell.classList.toggle('chosen', feeds && feed.buttons.indexOf(number) >= 0);
      });
    });
  }
  function showList(show) {
    panel.list.hidden = !show;
    panel.toggle.setAttribute('aria-pressed', show ? 'true' : 'false');
    clearInterval(panel.timer);
    panel.timer = null;
    if (show) {
      // The pads are looked at every 4 ms while their rates are shown, and drawn 10 times
      // a second.
      panel.shapeChanged = true;
      takePads();
      renderList();
      panel.timer = setInterval(function () {
        takePads();
        if (++panel.ticks % 25 === 0) renderList();
      }, 4);
      panel.list.scrollIntoView({block: 'nearest'});
    }
    layout();
  }
  panel.toggle.addEventListener('click', function () { showList(panel.list.hidden); });
  // The address holds the choice; the program reads it again at its next look at the pads.
  function choose(pad, axes, buttons) {
    var kept = [];
    new URLSearchParams(location.search).forEach(function (value, name) {
      if (name !== 'pad' && name !== 'axes' && name !== 'buttons') {
        kept.push(encodeURIComponent(name) + '=' + encodeURIComponent(value));
      }
    });
    kept.push('pad=' + pad);
    if (axes) kept.push('axes=' + axes.join(','));
    if (buttons) kept.push('buttons=' + buttons.join(','));
    history.replaceState(history.state, '', location.pathname + '?' + kept.join('&') +
                         location.hash);
    ++Module.page.choiceGeneration;
  }
  panel.list.addEventListener('click', function (event) {
    var block = event.target.closest('.pad');
    if (!block) return;
    var pad = Number(block.dataset.pad);
    // On the pad that feeds the program, the other half of the address's choice stays.
    var asked = pad === panel.feed.pad ? new URLSearchParams(location.search) : null;
    var pair = event.target.closest('.pair');
    var button = event.target.closest('.button');
    if (pair) {
      var buttonsAsked = asked && asked.get('buttons');
      choose(pad, pair.dataset.axes.split(','), buttonsAsked ? [buttonsAsked] : null);
    } else if (button) {
      var a = Number(button.dataset.button);
      var was = asked ? panel.feed.buttons : [-1, -1];
      // The button chosen becomes A, and the A before it becomes B.
      var b = was[0] >= 0 && was[0] !== a ? was[0]
            : was[1] >= 0 && was[1] !== a ? was[1] : (a === 0 ? 1 : 0);
      var axesAsked = asked && asked.get('axes');
      choose(pad, axesAsked ? [axesAsked] : null, [a, b]);
    }
  });

  // ---- Sound: square waves in an audio context made at the first key or click (browsers
  // keep a page silent until then), suspended while no tone is due.
  var audio = {context: null, pending: [], endsAt: 0, scheduledEnd: 0, timer: null};
  var seconds = function () { return performance.now() / 1000; };
  function startAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!audio.context) {
      try { audio.context = new Context(); } catch (error) { return; }
      audio.context.addEventListener('statechange', flushTones);
    }
    audio.context.resume().then(function () {
      window.removeEventListener('keydown', startAudio, true);
      window.removeEventListener('pointerdown', startAudio, true);
      restWhenQuiet();
    }, function () {});
  }
  window.addEventListener('keydown', startAudio, true);
  window.addEventListener('pointerdown', startAudio, true);
  function tone(frequencyHz, delaySeconds, lengthSeconds) {
    var context = audio.context;
    if (!context || frequencyHz <= 0 || lengthSeconds <= 0) return;
    var now = seconds();
    var at = now + Math.max(delaySeconds, 0);
    audio.pending = audio.pending.filter(function (t) { return t.at + t.seconds > now; });
    audio.pending.push({hz: frequencyHz, at: at, seconds: lengthSeconds});
    audio.endsAt = Math.max(audio.endsAt, at + lengthSeconds);
    if (context.state === 'running') {
      flushTones();
    } else {
      context.resume().catch(function () {});
    }
    restWhenQuiet();
  }
  // Tones waiting for the context to run start when it does: each at its time, none
  // before the one queued before it has ended.
  function flushTones() {
    var context = audio.context;
    if (!context || context.state !== 'running') return;
    var now = seconds();
    audio.pending.splice(0).forEach(function (t) {
      var start = Math.max(context.currentTime + (t.at - now), audio.scheduledEnd);
      var oscillator = context.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.value = t.hz;
      var gain = context.createGain();
      gain.gain.value = 0.08;
      oscillator.connect(gain);
      gain.connect(context.destination);
      oscillator.start(start);
      oscillator.stop(start + t.seconds);
      audio.scheduledEnd = start + t.seconds;
    });
  }
  function restWhenQuiet() {
    clearTimeout(audio.timer);
    var context = audio.context;
    var wait = Math.max(audio.endsAt - seconds(),
                        context ? audio.scheduledEnd - context.currentTime : 0, 0);
    audio.timer = setTimeout(function () {
      var quiet = !audio.pending.length && seconds() >= audio.endsAt &&
          context.currentTime >= audio.scheduledEnd;
      if (!quiet) {
        restWhenQuiet();
      } else if (context.state === 'running') {
        context.suspend().catch(function () {});
      }
    }, (wait + 0.25) * 1000);
  }

  // ---- The picture's surface. Where the browser can, the canvas hands its drawing to an
  // OffscreenCanvas, whose new pixels go to the compositor without the page's own paint
  // and commit (about a quarter less CPU for a picture that changes every frame); else the
  // canvas draws as it is. The program's host puts the picture's regions here.
  var surface = {target: null, context: null, image: null};
  function pictureContext(width, height) {
    if (!surface.context) {
      var target = canvas;
      if (typeof canvas.transferControlToOffscreen === 'function') {
        try {
          target = canvas.transferControlToOffscreen();
        } catch (error) {
          target = canvas;
        }
      }
      surface.target = target;
      surface.context = target.getContext('2d', {alpha: false});
    }
    if (surface.target.width !== width || surface.target.height !== height) {
      surface.target.width = width;
      surface.target.height = height;
    }
    return surface.context;
  }
  // rgba: the program's whole picture of width x height, from which the region is put.
  // Its ImageData is made again only when the picture moves, as when the program's memory
  // grows, or changes its size.
  function putPicture(heap, rgba, width, height, x, y, regionWidth, regionHeight) {
    var context = pictureContext(width, height);
    var image = surface.image;
    if (!image || image.data.buffer !== heap.buffer || image.data.byteOffset !== rgba ||
        image.width !== width || image.height !== height) {
      image = surface.image =
          new ImageData(new Uint8ClampedArray(heap.buffer, rgba, width * height * 4), width, height);
    }
    context.putImageData(image, 0, 0, x, y, regionWidth, regionHeight);
  }
  // What the canvas shows, for tests and tools: its size and RGBA pixels (none before the
  // first picture).
  function shownPicture() {
    if (!surface.context) return {width: 0, height: 0, data: new Uint8ClampedArray(0)};
    var width = surface.target.width;
    var height = surface.target.height;
    return {width: width, height: height,
            data: surface.context.getImageData(0, 0, width, height).data};
  }

  // ---- The lines under the picture, and the end.
  var hintWords = byId('pad-hint').textContent;
  function showPadHint(show) {
    var hint = byId('pad-hint');
    var words = !window.isSecureContext
      ? 'Browsers give gamepads only to secure pages: open this page over https (or from ' +
        'this computer as 127.0.0.1).'
      : pads.some(Boolean)
        ? 'The browser shows a pad, but none the program can read: it needs one with two ' +
          'axes. All pads shows what each has.'
        : hintWords;
    if (hint.textContent !== words) hint.textContent = words;
    if (hint.hidden === !!show) {
      hint.hidden = !show;
      layout();
    }
  }
  function showEnd() {
    if (surface.context) {
      surface.context.clearRect(0, 0, surface.target.width, surface.target.height);
    }
    canvas.hidden = true;
    byId('pad-hint').hidden = true;
    byId('ended').hidden = false;
    layout();
    byId('restart').focus();
  }
  byId('restart').addEventListener('click', function () { location.reload(); });

  // ---- The report: the Report button asks the program for the report of the session so
  // far, which it hands to showReport; the page makes the PNG from the picture's pixels
  // and offers it, the JSON, the words and the recording (its file so far with the end
  // line given) as downloads, each named after the session's start.
  var report = {section: byId('report'), button: byId('report-button'), urls: [], shown: 0,
                asked: 0, stamp: ''};
  function reportReady() {
    var at = new Date();
    var two = function (n) { return String(n).padStart(2, '0'); };
    report.stamp = 'axisprobe-' + at.getFullYear() + '-' + two(at.getMonth() + 1) + '-' +
        two(at.getDate()) + '-' + two(at.getHours()) + two(at.getMinutes()) + two(at.getSeconds());
    report.button.disabled = false;
  }
  // The link's address, which stays valid until the next report replaces it.
  function reportLink(id, blob, name) {
    var link = byId(id);
    var url = URL.createObjectURL(blob);
    report.urls.push(url);
    link.href = url;
    link.download = name;
    link.hidden = false;
    return url;
  }
  function reportNote(text) {
    var note = byId('report-note');
    note.textContent = text;
    note.hidden = !text;
  }
  function showReport(made) {
    var asked = ++report.asked;
    var seconds = JSON.parse(made.json).duration_s;
    var picture = document.createElement('canvas');
    picture.width = made.width;
    picture.height = made.height;
    picture.getContext('2d').putImageData(
      new ImageData(new Uint8ClampedArray(made.rgba.buffer), made.width, made.height), 0, 0);
    picture.toBlob(function (png) {
      // A later press's report replaces this one: an earlier one that comes late is dropped.
      if (asked !== report.asked) return;
      var old = report.urls;
      report.urls = [];
      var name = report.stamp + '-report';
      // Null when the browser could not encode it.
      var pictureUrl = png && reportLink('report-png', png, name + '.png');
      byId('report-png').hidden = !png;
      reportLink('report-json', new Blob([made.json], {type: 'application/json'}), name + '.json');
      reportLink('report-txt', new Blob([made.text], {type: 'text/plain'}), name + '.txt');
      if (made.recording) {
        reportLink('recording', new Blob([made.recording, made.recordingEnd], {type: 'text/plain'}),
                   report.stamp + '.scn');
      } else {
        byId('recording').hidden = true;
      }
      byId('report-words').textContent = (made.finished
        ? 'The report of the whole session, ' + seconds + ' s. '
        : 'The report of the session so far, its first ' + seconds + ' s; Report again ' +
          'brings it up to date. ') +
        'The recording replays with axisprobe-replay; "Start again" or a reload begins a ' +
        'new session, so keep what you want first.';
      reportNote(made.note || (png ? '' : 'The browser could not make the picture; the ' +
                                           'other files are here.'));
      var shown = byId('report-picture');
      if (pictureUrl) {
        shown.src = pictureUrl;
      } else {
        shown.removeAttribute('src');
      }
      old.forEach(function (url) { URL.revokeObjectURL(url); });
      report.shown = asked;
      report.section.hidden = false;
      report.section.scrollIntoView({block: 'nearest'});
    }, 'image/png');
  }
  byId('report-picture').addEventListener('error', function () {
    if (!this.getAttribute('src')) return;
    reportNote("The host's Content-Security-Policy keeps the picture from showing here (it " +
               "needs img-src blob:); the links still give it.");
  });
  report.button.addEventListener('click', function () {
    try {
      Module._axisprobe_report();
    } catch (error) {
      reportNote('The report could not be made (' + String(error && error.message || error) + ').');
      report.section.hidden = false;
    }
  });

  // ---- Start: what the browser lacks is said instead of starting.
  failure.replaceChildren();
  failure.hidden = true;
  window.addEventListener('resize', layout);
  showKeys(touchScreen);
  layout();
  if (location.protocol === 'file:') {
    fail('file', 'This page was opened from a file, and browsers run WebAssembly only from ' +
         'a web server: serve its folder over HTTP (scripts/web does, on ' +
         'http://127.0.0.1:8000/) and open it there.');
  } else if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('wasm', 'This browser has no WebAssembly, or it is turned off, and AXISPROBE needs ' +
         'it: use a current Chrome, Edge, Firefox or Safari with WebAssembly allowed.');
  } else {
    var script = document.createElement('script');
    script.src = 'axisprobe.js';
    script.addEventListener('error', function () {
      fail('files', "The program's file axisprobe.js did not load. Put the page's whole " +
           'folder on the server (index.html, page.css, page.js, sw.js, axisprobe.js, ' +
           'axisprobe.wasm, axisprobe.svg), then reload.');
    });
    document.body.appendChild(script);
  }
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      // Without it the page still runs; it only needs the network each time.
      navigator.serviceWorker.register('sw.js').catch(function () {});
    });
  }

  return {
    page: {
      takePads: takePads,
      get pads() { return pads; },
      get padGeneration() { return padGeneration; },
      pressedBits: pressedBits,
      readPad: readPad,
      choiceGeneration: 0,
      takeTaps: function () { var n = taps; taps = 0; return n; },
      rest: rest,
      endRest: endRest,
      showFeed: showFeed,
      showPadHint: showPadHint,
      showEnd: showEnd,
      putPicture: putPicture,
      shownPicture: shownPicture,
      showReport: showReport,
      get reportShown() { return report.shown; },
      tone: tone,
      audio: audio
    },
    layout: layout,
    onAbort: aborted,
    onRuntimeInitialized: function () {
      program.started = true;
      reportReady();
    },
    // The screen's text grid, one line a row, for tests and tools.
    screenText: function () {
      return Module.UTF8ToString(Module._axisprobe_screen_text());
    }
  };
})();
