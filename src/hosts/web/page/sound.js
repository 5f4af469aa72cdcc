// The sound: square waves in an audio context made at the first key or click (browsers
// keep a page silent until then), suspended while no tone is due.
(function (parts) {
  'use strict';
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

  parts.sound = {tone: tone, audio: audio};
})(self.axisprobeParts = self.axisprobeParts || {});
