// The page around the program: the picture's place, the program's rests, taps and the
// on-page keys, the end with "Start again", and the start, which says what the browser
// lacks or loads the program and the service worker that keeps the page for use offline.
// Its other parts (failures, pads, panel, sound, surface, report) come before it in the
// page's script; the program's host (browser.cpp) calls Module.page.
var Module = (function (parts) {
  'use strict';
  var byId = parts.byId;
  var canvas = byId('screen');

  // The room the picture is given: the page less the lines above and under it, the keys
  // beside it in landscape (under it upright), and the pads panel beside it where that
  // leaves 640 CSS pixels for the picture (over it where it does not). The picture's size
  // in that room, in device pixels, is the desktop window's rule, which the program gives;
  // before the program has started the canvas keeps its size.
  var panelRoom = 640;
  var started = false;
  function layout() {
    var body = document.body;
    var list = byId('devices-list');
    var width = document.documentElement.clientWidth;
    var height = window.innerHeight;
    var landscape = width > height;
    body.classList.toggle('keys-beside', landscape && !keys.hidden);
    var besides = landscape && !keys.hidden ? keys.offsetWidth : 0;
    body.classList.remove('panel-over');
    body.classList.add('panel-beside');
    var panelWidth = list.hidden ? 0 : list.offsetWidth;
    var panelBeside = !list.hidden && landscape && width - besides - panelWidth >= panelRoom;
    body.classList.toggle('panel-beside', panelBeside);
    body.classList.toggle('panel-over', !list.hidden && !panelBeside);
    if (panelBeside) besides += panelWidth;
    // An upright phone gets a picture as wide as itself and a hint to turn it.
    byId('turn').hidden = !(touchScreen && !landscape && width < panelRoom && !canvas.hidden);
    var taken = landscape || keys.hidden ? 0 : keys.offsetHeight;
    document.querySelectorAll('.around').forEach(function (line) {
      taken += line.offsetHeight;
    });
    if (!started) return;
    var ratio = window.devicePixelRatio || 1;
    var room = [Math.max(Math.floor((width - besides) * ratio), 0),
                Math.max(Math.floor((height - taken) * ratio), 0)];
    var size = Module._axisprobe_picture_size(room[0], room[1]);
    var shownWidth = Math.floor(size / 65536) / ratio;
    var shownHeight = size % 65536 / ratio;
    // Only a change is written: a style set again to what it was is still a change of the
    // canvas to the browser (and to a watcher of the page), which a lay-out that comes to
    // the same picture must not make.
    setStyle(canvas, 'width', shownWidth + 'px');
    setStyle(canvas, 'height', shownHeight + 'px');
    setStyle(list, 'maxHeight', panelBeside ? shownHeight + 'px' : '');
    setStyle(keys, 'maxHeight', besides && !keys.hidden ? shownHeight + 'px' : '');
  }
  function setStyle(element, name, value) {
    if (element.style[name] !== value) element.style[name] = value;
  }
  parts.linesChanged = layout;

  // The program's rests: a wait for a key that has gone on for a while sleeps longer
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

  // Taps, the on-page keys, and Enter or Space on the page's own buttons.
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

  // The words for a first visit stay while the program's title is shown.
  parts.spoken.seen = function (rows) {
    var first = byId('first');
    var title = rows.some(function (row) { return /hit any key to continue/.test(row); });
    if (first.hidden === title) {
      first.hidden = !title;
      layout();
    }
  };

  // The end: the closing message and "Start again" in place of the picture.
  function showEnd() {
    parts.surface.clear();
    canvas.hidden = true;
    byId('pad-hint').hidden = true;
    byId('ended').hidden = false;
    parts.spoken.say(byId('ended').textContent.replace(/\s+/g, ' ').trim());
    layout();
    byId('restart').focus();
    parts.focus.hold(true);
  }
  byId('restart').addEventListener('click', function () { location.reload(); });

  // Start: what the browser lacks is said instead of starting.
  parts.failures.clear();
  window.addEventListener('resize', layout);
  showKeys(touchScreen);
  layout();
  var fail = parts.failures.fail;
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
    // A page opened from the kept files, whose worker has since kept a whole new version,
    // says so: what it runs is the old one until a reload.
    var keptBefore = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('message', function (event) {
      var version = event.data && event.data.version;
      if (!keptBefore || typeof version !== 'string') return;
      byId('update-words').textContent = 'A new version of AXISPROBE is ready: reload for ' +
          'version ' + version + '.';
      byId('update').hidden = false;
      layout();
    });
    byId('update-reload').addEventListener('click', function () { location.reload(); });
    window.addEventListener('load', function () {
      // Without it the page still runs; it only needs the network each time.
      navigator.serviceWorker.register('sw.js').catch(function () {});
    });
  }

  var pads = parts.pads;
  return {
    page: {
      takePads: pads.take,
      get pads() { return pads.list; },
      get padGeneration() { return pads.generation; },
      padShape: pads.shapeOf,
      pressedBits: pads.pressedBits,
      readPad: pads.read,
      choiceGeneration: 0,
      takeTaps: function () { var n = taps; taps = 0; return n; },
      rest: rest,
      endRest: endRest,
      showFeed: parts.panel.showFeed,
      showPadHint: parts.panel.showPadHint,
      showEnd: showEnd,
      putPicture: parts.surface.put,
      shownPicture: parts.surface.shown,
      showReport: parts.report.show,
      get reportShown() { return parts.report.shown; },
      tone: parts.sound.tone,
      audio: parts.sound.audio
    },
    layout: layout,
    onAbort: parts.failures.aborted,
    onRuntimeInitialized: function () {
      parts.failures.started();
      started = true;
      layout();
      parts.report.ready();
    },
    // The screen's text grid, one line a row, for tests and tools.
    screenText: function () {
      return Module.UTF8ToString(Module._axisprobe_screen_text());
    }
  };
})(self.axisprobeParts);
