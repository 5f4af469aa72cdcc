// The session's report: the Report button asks the program for the report of the
// session so far, which it hands to showReport; the page makes the PNG from the picture's
// pixels and offers it, the JSON, the words and the recording (its file so far with the
// end line given) as downloads, each named after the session's start.
(function (parts) {
  'use strict';
  var byId = parts.byId;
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

  parts.report = {
    ready: reportReady,
    show: showReport,
    get shown() { return report.shown; }
  };
})(self.axisprobeParts = self.axisprobeParts || {});
