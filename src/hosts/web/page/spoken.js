// What a screen reader is told: the canvas is an image with a name, and a polite live
// region, hidden from sight, says twice a second at most the lines of the program's
// screen that are new since it last spoke (a count with its axis, a message, a prompt),
// the ever-changing rate line aside.
(function (parts) {
  'use strict';
  var region = parts.byId('spoken');
  var said = [];  // the screen's lines as last looked at, row by row
  var collapse = function (line) { return line.replace(/\s+/g, ' ').trim(); };
  function look() {
    if (!window.Module || !Module.calledRun || parts.byId('screen').hidden) return;
    var rows = Module.screenText().split('\n').map(collapse);
    var words = [];
    var heading = '';
    rows.forEach(function (line, row) {
      if (/ AXIS$/.test(line)) heading = line;
      // A lone letter is an axis's label on the picture.
      if (line === said[row] || line.length < 2 || /^Sample Rate/.test(line)) return;
      words.push(/^(Measured|Null Set) Value/i.test(line) ? heading + ' ' + line : line);
    });
    said = rows;
    if (words.length) region.textContent = words.join('. ') + '.';
    parts.spoken.seen(rows);
  }
  setInterval(look, 500);

  parts.spoken = {
    // Told the screen's lines each time they are looked at.
    seen: function () {},
    // Said at once, in place of the screen's lines (the end).
    say: function (words) {
      said = [];
      region.textContent = words;
    }
  };
})(self.axisprobeParts = self.axisprobeParts || {});
