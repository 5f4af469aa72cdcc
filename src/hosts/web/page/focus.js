// A pad alone reaches the page's own buttons: the right stick's press (button 11 of the
// standard mapping) gives the pad to the page, whose d-pad then moves the focus through
// the buttons and links shown, A presses the one in focus, and B or the press again gives
// the pad back to the program. While the page has the pad the program reads none of its
// buttons; after the program's end the page has it, on "Start again".
(function (parts) {
  'use strict';
  var button = {a: 0, b: 1, rightStick: 11, up: 12, down: 13, left: 14, right: 15};
  var focus = {held: false, timer: null, was: []};
  var canvas = parts.byId('screen');

  function targets() {
    return Array.prototype.filter.call(
      document.querySelectorAll('#view button, #view a[href]'),
      function (element) { return !element.disabled && element.getClientRects().length > 0; });
  }
  function move(by) {
    var all = targets();
    if (!all.length) return;
    var at = all.indexOf(document.activeElement);
    var next = at < 0 ? (by > 0 ? 0 : all.length - 1) : (at + by + all.length) % all.length;
    all[next].focus();
  }
  function hold(held) {
    if (focus.held === held) return;
    focus.held = held;
    document.body.classList.toggle('pad-focus', held);
    clearInterval(focus.timer);
    focus.timer = null;
    if (held) {
      // The program may be waiting for a key and read no pad: the page reads them itself.
      focus.timer = setInterval(function () { parts.pads.take(); }, 50);
      if (targets().indexOf(document.activeElement) < 0) move(1);
    } else if (!canvas.hidden) {
      canvas.focus();
    }
  }
  // After each read of the list: the buttons newly pressed on pads of the standard
  // mapping, the fire buttons of the pad that feeds the program aside.
  function taken(list) {
    list.forEach(function (pad, index) {
      var bits = pad && pad.mapping === 'standard' ? parts.pads.pressedBits(pad, true) : 0;
      var newly = bits & ~(focus.was[index] || 0);
      focus.was[index] = bits;
      var down = function (number) { return (newly >>> number & 1) === 1; };
      var fire = parts.panel.fireButtons(index);
      if (down(button.rightStick) && fire.indexOf(button.rightStick) < 0) {
        hold(!focus.held);
        return;
      }
      if (!focus.held) return;
      if (down(button.up) || down(button.left)) move(-1);
      if (down(button.down) || down(button.right)) move(1);
      // Pressed once the read is over: a read may come from inside the program.
      if (down(button.a) && targets().indexOf(document.activeElement) >= 0) {
        var chosen = document.activeElement;
        setTimeout(function () { chosen.click(); });
      }
      if (down(button.b) && !canvas.hidden) hold(false);
    });
    focus.was.length = list.length;
  }

  parts.focus = {
    taken: taken,
    hold: hold,
    get held() { return focus.held; }
  };
})(self.axisprobeParts = self.axisprobeParts || {});
