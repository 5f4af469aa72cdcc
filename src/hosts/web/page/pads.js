// The gamepads: one reading of the browser's list at a time, refused readings as none
// with the reason said, each pad's own report rate, and a generation that changes with
// the list's shape.
(function (parts) {
  'use strict';
  var fail = function (kind, text) { parts.failures.fail(kind, text); };
  var mend = function (kind) { parts.failures.mend(kind); };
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
  // A read of the list that fails now and then keeps the last good list: only this many
  // failures in a row are said, and read as no pads.
  var failuresSaid = 10;
  var failedInARow = 0;
  // What the program is told of a pad: its shape, read once, or null where a getter of
  // the pad throws (such a pad is none, as other faults are).
  function shapeOf(pad) {
    try {
      return {id: String(pad.id), mapping: pad.mapping, axes: pad.axes.length,
              buttons: pad.buttons.length};
    } catch (error) {
      return null;
    }
  }
  function takePads() {
    var list;
    try {
      list = navigator.getGamepads ? Array.from(navigator.getGamepads() || []) : [];
      failedInARow = 0;
      mend('gamepad');
    } catch (error) {
      if (++failedInARow < failuresSaid) return pads;
      list = [];
      fail('gamepad', blockedWords(error));
    }
    var now = performance.now();
    var changed = list.length !== shapes.length;
    for (var i = 0; i < list.length; ++i) {
      var pad = list[i];
      var shape = pad && pad.connected ? shapeOf(pad) : null;
      if (!shape) {
        list[i] = null;
        changed = changed || shapes[i] !== null;
        shapes[i] = null;
        reports[i] = null;
        continue;
      }
      var was = shapes[i];
      if (!was || was.id !== shape.id || was.mapping !== shape.mapping ||
          was.axes !== shape.axes || was.buttons !== shape.buttons) {
        shapes[i] = shape;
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
    pads = list;
    parts.focus.taken(list);
    if (changed) {
      ++padGeneration;
      parts.pads.changed();
    }
    return list;
  }
  function pressed(button) {
    return typeof button === 'object' ? button.pressed : button === 1;
  }
  // The program is told no button while the page has the pads (focus.js); the page asks
  // for them as they are (asPage).
  function pressedBits(pad, asPage) {
    var bits = 0;
    if (!pad || (!asPage && parts.focus.held)) return 0;
    try {
      for (var b = 0; b < pad.buttons.length && b < 32; ++b) {
        if (pressed(pad.buttons[b])) bits |= 1 << b;
      }
    } catch (error) {
      return 0;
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
        return !parts.focus.held && b >= 0 && b < pad.buttons.length &&
               pressed(pad.buttons[b]) ? 1 : 0;
      };
      return [axisValue(pad, sources[0], sources[1]), axisValue(pad, sources[2], sources[3]),
              button(buttons[0]), button(buttons[1])];
    } catch (error) {
      fail('gamepad', blockedWords(error));
      return [NaN, NaN, 0, 0];
    }
  }

  parts.pads = {
    take: takePads,
    get list() { return pads; },
    get generation() { return padGeneration; },
    // Slot by slot: {id, mapping, axes, buttons} as last read, or null.
    shapeOf: function (index) { return shapes[index] || null; },
    // Told after a read whose list has a new shape.
    changed: function () {},
    // Slot by slot: the times of the reports of the last second, or null.
    reportsOf: function (index) { return reports[index]; },
    pressed: pressed,
    pressedBits: pressedBits,
    axisValue: axisValue,
    read: readPad
  };
})(self.axisprobeParts = self.axisprobeParts || {});
