// The AXISPROBE page in headless Chromium or Firefox (AXISPROBE_BROWSER) with fake
// gamepads: the canvas shows, pixel for pixel, what axisprobe-replay draws for the same
// counts and keys (tests/web/page.scn), the sample-rate value aside; the pad hint, pads
// coming and going, the address's choice; the page without a keyboard (taps, the on-page
// keys, a standard pad alone reaching every screen and the page's buttons); every way it
// cannot start or run said in its failure line; the headers scripts/web sends; reads of
// the pads that fail now and then; the devices panel; the keys kept from the browser and
// those left to it; the sound and its rests; the end and "Start again"; the page offline
// and a new version deployed half and whole; what a screen reader is told; the picture's
// room on every screen; the Report button's report and downloads, and the downloaded
// recording replayed to the page's screen.
//   node --test page.test.mjs   with AXISPROBE_PAGE (the built page folder),
//   AXISPROBE_REPLAY_PICTURES (axisprobe-replay's output for page.scn) and AXISPROBE_REPLAY
//   (the axisprobe-replay program) set, and AXISPROBE_BROWSER chromium (the default) or
//   firefox.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {spawn, spawnSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const pageDir = process.env.AXISPROBE_PAGE && path.resolve(process.env.AXISPROBE_PAGE);
const pictures = process.env.AXISPROBE_REPLAY_PICTURES;
const replay = process.env.AXISPROBE_REPLAY && path.resolve(process.env.AXISPROBE_REPLAY);
const browserName = process.env.AXISPROBE_BROWSER || 'chromium';
const firefox = browserName === 'firefox';
// Every wait gives up after this long, and every test after a few of them: a loaded
// machine may be slow, never this slow.
const patience_ms = 20000;
const timeout = 6 * patience_ms;

// The sample-rate value (row 35 from column 22) differs from the replay's: six characters.
const rateValue = {x: 168, y: 272, width: 48, height: 8};

let browser;
let userDataDir;
const servers = [];

// The page's folder served over HTTP; missing names answer 404, headers go with every
// answer, extra maps a path to a page of its own, and while reachable.now is false every
// connection is dropped unanswered, as from a server gone.
async function serve(folder, {missing = [], headers = {}, extra = {}, reachable = {now: true}} = {}) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                 '.wasm': 'application/wasm', '.svg': 'image/svg+xml'};
  const server = http.createServer((request, response) => {
    if (!reachable.now) {
      request.socket.destroy();
      return;
    }
    const name = new URL(request.url, 'http://localhost').pathname;
    if (extra[name]) {
      response.writeHead(200, {'Content-Type': 'text/html', ...headers}).end(extra[name]);
      return;
    }
    const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || missing.includes(path.basename(file))) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-cache', ...headers});
    fs.createReadStream(file).pipe(response);
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  servers.push(server);
  return `http://127.0.0.1:${server.address().port}/`;
}
let baseUrl;

before(async () => {
  assert.ok(pageDir && fs.existsSync(path.join(pageDir, 'index.html')), 'AXISPROBE_PAGE: no page');
  assert.ok(pictures && fs.existsSync(path.join(pictures, 'title.png')),
            'AXISPROBE_REPLAY_PICTURES: no pictures');
  assert.ok(replay && fs.existsSync(replay), 'AXISPROBE_REPLAY: no axisprobe-replay');
  baseUrl = await serve(pageDir);
  if (firefox) {
    browser = await puppeteer.launch({browser: 'firefox', headless: true,
                                      executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr'});
    return;
  }
  userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'axisprobe-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run',
                `--user-data-dir=${userDataDir}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                    headless: true, args, userDataDir, pipe: true});
});

after(async () => {
  if (browser) await browser.close();
  for (const server of servers) server.close();
  if (userDataDir) fs.rmSync(userDataDir, {recursive: true, force: true});
});

// What the page is given before its own scripts run, in the page: fake pads in place of
// navigator.getGamepads (window.fakePads, the first also window.fakePad; window.padPlugged;
// window.padsThrow, an error the list throws; window.padsFlaky; window.padReads), a fake audio context whose tones and states
// the test reads (window.tones, window.audioLog), and what became of each key's default
// action (window.keysPrevented).
function preload({pad, pads, fakeAudio, touch}) {
  const button = () => ({pressed: false, value: 0, touched: false});
  const made = (index, id, mapping, axes, buttons) => ({
    id, index, connected: true, mapping, timestamp: 0, axes: Array(axes).fill(0),
    buttons: Array.from({length: buttons}, button)});
  window.fakePads = pads ? pads.map((p, i) => p && made(i, p.id, p.mapping, p.axes, p.buttons))
                         : [made(0, 'Fake pad (test)', 'standard', 4, 3), null, null, null];
  window.fakePad = window.fakePads[0];
  window.padPlugged = pad;
  window.padsThrow = null;
  // Every padsFlaky-th read of the list throws, when set.
  window.padsFlaky = 0;
  window.padReads = 0;
  if (pad !== null) {
    navigator.getGamepads = () => {
      ++window.padReads;
      if (window.padsThrow) throw window.padsThrow;
      if (window.padsFlaky && window.padReads % window.padsFlaky === 0) throw new Error('flaky (test)');
      return window.padPlugged ? window.fakePads.slice() : window.fakePads.map(() => null);
    };
  }
  if (touch) Object.defineProperty(navigator, 'maxTouchPoints', {get: () => 5});
  // Seen last, after the page's own listeners (which listen as the key goes down to it).
  window.keysPrevented = {};
  window.addEventListener('keydown', e => {
    window.keysPrevented[(e.altKey ? 'Alt+' : '') + e.key] = e.defaultPrevented;
  });
  window.tones = [];
  window.audioLog = [];
  if (!fakeAudio) {
    const makeOscillator = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () {
      const oscillator = makeOscillator.call(this);
      const start = oscillator.start.bind(oscillator);
      const stop = oscillator.stop.bind(oscillator);
      oscillator.start = t => { oscillator.startAt = t; start(t); };
      oscillator.stop = t => {
        window.tones.push({type: oscillator.type, hz: oscillator.frequency.value,
                           start: oscillator.startAt, seconds: t - oscillator.startAt});
        stop(t);
      };
      return oscillator;
    };
    return;
  }
  // A context that runs a few milliseconds after it is asked to, on the page's clock.
  class FakeAudioContext extends EventTarget {
    constructor() {
      super();
      this.state = 'suspended';
      this.base = 0;
      this.since = null;
      this.destination = {};
      window.audioLog.push('made');
    }
    get currentTime() {
      return this.since === null ? this.base : this.base + (performance.now() - this.since) / 1000;
    }
    set(state) {
      this.state = state;
      window.audioLog.push(state);
      this.dispatchEvent(new Event('statechange'));
    }
    resume() {
      return new Promise(resolve => setTimeout(() => {
        if (this.state !== 'running') {
          this.since = performance.now();
          this.set('running');
        }
        resolve();
      }, 5));
    }
    suspend() {
      if (this.state === 'running') {
        this.base = this.currentTime;
        this.since = null;
        this.set('suspended');
      }
      return Promise.resolve();
    }
    createOscillator() {
      const context = this;
      return {type: 'sine', frequency: {value: 440}, connect() {},
              start(t) { this.startAt = t; },
              stop(t) {
                window.tones.push({type: this.type, hz: this.frequency.value, start: this.startAt,
                                   seconds: t - this.startAt, running: context.state === 'running'});
              }};
    }
    createGain() { return {gain: {value: 1}, connect() {}}; }
  }
  window.AudioContext = FakeAudioContext;
}

// A page of the browser (or of a context of it) with the fakes, at url (the shared server's
// page by default) and query; problems gathers the console's errors, the page's uncaught errors and failed
// requests.
async function openPage({pad = true, pads = null, query = '', insecure = false, fakeAudio = true,
                         touch = false, url = baseUrl, context = browser} = {}) {
  const page = await context.newPage();
  const problems = [];
  page.on('console', message => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('pageerror', error => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', request => problems.push(`request failed: ${request.url()}`));
  await page.setViewport({width: 800, height: 640});
  await page.evaluateOnNewDocument(preload, {pad, pads, fakeAudio, touch});
  if (insecure) {
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'isSecureContext', {value: false});
    });
  }
  await page.goto(url + query);
  return {page, problems};
}

// Compares the canvas with a replay picture in the page (the browser decodes the PNG),
// one of page.scn's by its name or any by its whole path; pixels inside the given boxes
// are not compared. Returns how many pixels differ, or a reason the two cannot be compared.
async function differences(page, picture, ignore = []) {
  const file = path.isAbsolute(picture) ? picture : path.join(pictures, picture);
  const png = fs.readFileSync(file).toString('base64');
  return page.evaluate(async (png, ignore) => {
    const canvas = Module.page.shownPicture();
    const bytes = Uint8Array.from(atob(png), c => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                           {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    if (bitmap.width !== canvas.width || bitmap.height !== canvas.height) {
      return `canvas ${canvas.width}x${canvas.height}, picture ${bitmap.width}x${bitmap.height}`;
    }
    const expected = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    expected.drawImage(bitmap, 0, 0);
    const want = expected.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const have = canvas.data;
    const ignored = (x, y) => ignore.some(b => x >= b.x && x < b.x + b.width &&
                                               y >= b.y && y < b.y + b.height);
    let count = 0;
    for (let y = 0; y < canvas.height; ++y) {
      for (let x = 0; x < canvas.width; ++x) {
        const i = 4 * (y * canvas.width + x);
        if (!ignored(x, y) && (want[i] !== have[i] || want[i + 1] !== have[i + 1] ||
                               want[i + 2] !== have[i + 2] || have[i + 3] !== 255)) {
          ++count;
        }
      }
    }
    return count;
  }, png, ignore);
}

// Waits until the canvas shows the picture; fails with the last difference seen.
async function expectPicture(page, picture, ignore = []) {
  const end = Date.now() + patience_ms;
  let last;
  for (;;) {
    last = await differences(page, picture, ignore);
    if (last === 0) return;
    if (Date.now() > end) break;
    await new Promise(resolve => setTimeout(resolve, 100));
  }
  await page.screenshot({path: path.join(os.tmpdir(), `axisprobe-${browserName}-${path.basename(picture)}`)});
  assert.fail(`canvas is not ${picture}: ${typeof last === 'number' ? `${last} pixels differ` : last}`);
}

const screenText = page => page.evaluate(() => Module.screenText());
const row = (text, n) => text.split('\n')[n - 1];
// Waits until the screen's text (of a page or a frame) holds words; fails with what the
// page showed instead.
async function showing(target, words) {
  try {
    // The program's calls answer once its runtime has started.
    await target.waitForFunction(w => typeof Module === 'object' && Module.calledRun &&
                                      Module.screenText().includes(w), {timeout: patience_ms}, words);
  } catch (error) {
    const shown = await target.evaluate(() => [
      location.href, document.readyState,
      typeof Module === 'object' && Module.calledRun
        ? Module.screenText().replace(/\s+/g, ' ').trim().slice(0, 200) : 'no program',
      document.getElementById('failure').textContent.trim(),
      document.getElementById('ended').hidden ? '' : 'ended']).catch(e => [String(e)]);
    throw new Error(`${error.message}: no "${words}" on ${shown.join(' | ')}`);
  }
}
// Waits until row n of the screen's text matches pattern.
const rowMatches = (page, n, pattern) => page.waitForFunction(
  (n, source) => new RegExp(source).test(Module.screenText().split('\n')[n - 1]),
  {timeout: patience_ms}, n, pattern.source);
// Waits until the failure line (of a page or a frame) matches pattern, its spaces and
// line breaks one space each; returns that text.
async function failureSays(target, pattern) {
  await target.waitForFunction(source => {
    const failure = document.getElementById('failure');
    return failure && !failure.hidden &&
           new RegExp(source).test(failure.textContent.replace(/\s+/g, ' '));
  }, {timeout: patience_ms}, pattern.source);
  return target.$eval('#failure', e => e.textContent.replace(/\s+/g, ' '));
}
// Waits until the monitor has run a while: its rate read-out has changed twice. (Its main
// loop drops keys that come faster than its passes take them.)
async function monitorRunning(page) {
  await showing(page, 'Sample Rate Hz');
  for (let change = 0; change < 2; ++change) {
    const rate = row(await screenText(page), 35);
    await page.waitForFunction(was => Module.screenText().split('\n')[34] !== was,
                               {timeout: patience_ms}, rate);
  }
}
const failureShown = page => page.$eval('#failure', e => !e.hidden && e.textContent.trim());
const press = (page, index, button, down) => page.evaluate((index, button, down) => {
  window.fakePads[index].buttons[button] = {pressed: down, value: down ? 1 : 0, touched: down};
}, index, button, down);

test('the page runs the program from its title to its end, and starts it again', {timeout}, async t => {
  const {page, problems} = await openPage();
  assert.equal(await page.title(), 'AXISPROBE');

  await t.test('the title, pixel for pixel', async () => {
    await expectPicture(page, 'title.png');
  });
  await t.test('a key shows the monitor', async () => {
    await page.keyboard.press('Enter');
    await expectPicture(page, 'monitor-rest.png', [rateValue]);
  });
  await t.test('axes 0.25 and -0.5 read 160 and 64, the pointer where the replay puts it', async () => {
    await page.evaluate(() => { window.fakePad.axes = [0.25, -0.5, 0, 0]; });
    await expectPicture(page, 'monitor-moved.png', [rateValue]);
    const text = await screenText(page);
    assert.match(row(text, 8), /Measured Value :  64 /);
    assert.match(row(text, 18), /Measured Value : 160 /);
  });
  await t.test('button 0 held shows "ON "', async () => {
    await press(page, 0, 0, true);
    await expectPicture(page, 'button-held.png', [rateValue]);
    assert.match(row(await screenText(page), 28), /Fire Button A : ON /);
  });
  await t.test('F3 shows the help menu, Esc returns', async () => {
    await page.keyboard.press('F3');
    await expectPicture(page, 'help-menu.png', [rateValue]);
    await page.keyboard.press('Escape');
    await expectPicture(page, 'help-left.png', [rateValue]);
  });
  await t.test('F1 then a key: the canvas cleared, the closing message and "Start again"', async () => {
    await page.keyboard.press('F1');
    await expectPicture(page, 'exit-screen.png');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#ended:not([hidden])', {timeout: patience_ms});
    assert.equal(await page.$eval('#ended span', e => e.textContent), 'AXISPROBE has ended.');
    const painted = await page.evaluate(() => {
      const data = Module.page.shownPicture().data;
      return data.some((v, i) => i % 4 !== 3 && v !== 0);
    });
    assert.equal(painted, false, 'the canvas still holds a picture');
  });
  await t.test('"Start again" shows the title again', async () => {
    await Promise.all([page.waitForNavigation({timeout: patience_ms}), page.click('#restart')]);
    await expectPicture(page, 'title.png');
    assert.equal(await page.$eval('#ended', e => e.hidden), true);
  });
  assert.deepEqual(problems, []);
  await page.close();
});

test('the pad hint, a pad plugged in and out, and the pad named in the query', {timeout}, async () => {
  const {page, problems} = await openPage({pad: false, query: '?pad=0&axes=2,%203&buttons=2,1'});
  await page.waitForSelector('#pad-hint:not([hidden])', {timeout: patience_ms});
  // A first visit's words at the title: what the tool is for, and how to go on.
  await showing(page, 'hit any key');
  assert.match(await page.$eval('#first', e => !e.hidden && e.textContent.replace(/\s+/g, ' ')),
               /what a joystick or gamepad sends.*tap the picture, press a key or press any button of a pad/);
  assert.equal(await page.$eval('#devices-feed', e => e.textContent), 'No gamepad in use.');
  await page.keyboard.press('Enter');
  await showing(page, 'Sample Rate Hz');
  await page.waitForSelector('#first[hidden]', {timeout: patience_ms});
  // No pad: the axes do not answer and read 0.
  assert.match(row(await screenText(page), 8), /Measured Value :   0 /);
  await page.evaluate(() => {
    window.fakePad.axes = [0.9, 0.9, 0.25, -0.5];
    window.fakePad.buttons[2] = {pressed: true, value: 1, touched: true};
    window.padPlugged = true;
  });
  await page.waitForSelector('#pad-hint[hidden]', {timeout: patience_ms});
  await rowMatches(page, 28, /ON /);
  let text = await screenText(page);
  assert.match(row(text, 8), /Measured Value :  64 /);
  assert.match(row(text, 18), /Measured Value : 160 /);
  // Unplugged: the hint again, the counts keep their last values, the button reads up.
  await page.evaluate(() => { window.padPlugged = false; });
  await page.waitForSelector('#pad-hint:not([hidden])', {timeout: patience_ms});
  await rowMatches(page, 28, /OFF/);
  text = await screenText(page);
  assert.match(row(text, 8), /Measured Value :  64 /);
  assert.match(row(text, 18), /Measured Value : 160 /);
  assert.deepEqual(problems, []);
  await page.close();
});

test('on a page that is not secure the hint says why no pad can come', {timeout}, async () => {
  const {page, problems} = await openPage({pad: false, insecure: true});
  await page.waitForSelector('#pad-hint:not([hidden])', {timeout: patience_ms});
  assert.match(await page.$eval('#pad-hint', e => e.textContent), /secure pages/);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a pad with one axis is seen, and said to be one the program cannot read', {timeout}, async () => {
  const {page, problems} = await openPage({pads: [{id: 'Throttle (test)', mapping: '', axes: 1, buttons: 2}]});
  await page.waitForFunction(() => /none the program can read/.test(
    document.getElementById('pad-hint').textContent), {timeout: patience_ms});
  assert.equal(await page.$eval('#pad-hint', e => e.hidden), false);
  assert.match(await page.$eval('#devices-notes', e => e.textContent),
               /pad 0 "Throttle \(test\)": has 1 axis, no axis 1/);
  // The panel shows its one axis, as no pair.
  await page.click('#devices-toggle');
  await page.waitForSelector('#devices-list .lone', {timeout: patience_ms});
  const list = await page.$eval('#devices-list', e => e.textContent.replace(/\s+/g, ' '));
  assert.match(list, /no standard mapping, 1 axis, 2 buttons/);
  assert.match(list, /axis 0: 0\.000 = 128 ?the only axis: X and Y need two/);
  assert.equal(await page.$$eval('#devices-list .pair[data-axes]', e => e.length), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test('without a keyboard: a tap, the on-page keys and pad buttons', {timeout}, async t => {
  const {page, problems} = await openPage();
  await showing(page, 'hit any key');
  assert.equal(await page.$eval('#keys', e => e.hidden), true, 'keys shown on a screen without touch');
  await t.test('a tap on the picture leaves the title', async () => {
    await page.click('#screen');
    await monitorRunning(page);
  });
  await t.test('the on-page keys, asked for, drive F3 and Esc', async () => {
    await page.click('#keys-toggle');
    await page.waitForSelector('#keys:not([hidden])', {timeout: patience_ms});
    await page.click('#keys [data-code="F3"]');
    await showing(page, 'HELP OPTIONS');
    await page.click('#keys [data-code="Escape"]');
    await showing(page, 'Sample Rate Hz');
    await page.click('#keys [data-code="F1"]');
    await showing(page, 'press any key to exit');
  });
  await t.test('a pad button at the exit screen ends the program', async () => {
    await press(page, 0, 2, true);
    await page.waitForSelector('#ended:not([hidden])', {timeout: patience_ms});
    await press(page, 0, 2, false);
  });
  await t.test('after "Start again" a pad button leaves the title', async () => {
    await page.click('#restart');
    await showing(page, 'hit any key');
    await press(page, 0, 1, true);
    await showing(page, 'Sample Rate Hz');
  });
  assert.deepEqual(problems, []);
  await page.close();

  await t.test('on a touch screen the on-page keys show unasked', async () => {
    const touched = await openPage({touch: true});
    await touched.page.waitForSelector('#keys:not([hidden])', {timeout: patience_ms});
    const height = await touched.page.$eval('#keys button', e => e.getBoundingClientRect().height);
    assert.ok(height >= 40, `keys ${height} CSS px high: too small for a finger`);
    await touched.page.close();
  });
});

// The standard mapping's buttons by their numbers.
const padButton = {a: 0, b: 1, x: 2, y: 3, lb: 4, rb: 5, back: 8, start: 9, leftStick: 10,
                   rightStick: 11, up: 12, down: 13, left: 14, right: 15};
test('with only a standard pad every screen is reached, and the page\'s buttons too',
     {timeout: 2 * timeout}, async t => {
  const pads = [{id: 'Standard pad (test)', mapping: 'standard', axes: 4, buttons: 17}];
  const {page, problems} = await openPage({pads});
  // Holds the button until the page shows what it gives, then lets it go until the pads
  // have been read again (the program may be between reads of them).
  const push = async (button, until) => {
    await press(page, 0, padButton[button], true);
    await until();
    const reads = await page.evaluate(() => window.padReads);
    await press(page, 0, padButton[button], false);
    await page.waitForFunction(n => window.padReads > n + 1, {timeout: patience_ms}, reads);
  };
  // At the monitor, a key that comes before twenty passes have taken the last is dropped.
  const passes = async () => {
    const rate = row(await screenText(page), 35);
    await page.waitForFunction(was => Module.screenText().split('\n')[34] !== was,
                               {timeout: patience_ms}, rate);
  };
  const focused = () => page.evaluate(() => document.activeElement.id);
  await showing(page, 'hit any key');
  await t.test('Start leaves the title, the d-pad moves a null-set value', async () => {
    await push('start', () => monitorRunning(page));
    await rowMatches(page, 20, /Null Set value : 128/);
    await push('right', () => rowMatches(page, 20, /Null Set value : 130/));
    await passes();
  });
  await t.test('LB is F3, Back is Esc', async () => {
    await push('lb', () => showing(page, 'HELP OPTIONS'));
    await push('back', () => showing(page, 'Sample Rate Hz'));
    await passes();
  });
  await t.test("the right stick's press hands the pad to the page's buttons, and B back", async () => {
    await push('rightStick', () => page.waitForFunction(
      () => document.activeElement.id === 'devices-toggle', {timeout: patience_ms}));
    await push('right', () => page.waitForFunction(
      () => document.activeElement.id === 'keys-toggle', {timeout: patience_ms}));
    await push('left', () => page.waitForFunction(
      () => document.activeElement.id === 'devices-toggle', {timeout: patience_ms}));
    await push('a', () => page.waitForSelector('#devices-list:not([hidden])', {timeout: patience_ms}));
    // The program was told none of it.
    assert.match(row(await screenText(page), 20), /Null Set value : 130/);
    await push('b', () => page.waitForFunction(() => document.activeElement.id === 'screen',
                                               {timeout: patience_ms}));
    await push('right', () => rowMatches(page, 20, /Null Set value : 132/));
    assert.equal(await focused(), 'screen');
    await passes();
  });
  await t.test('Y is F2: the calibration', async () => {
    await push('y', () => showing(page, 'IN THE MIDDLE'));
    for (const prompt of ['ALL THE FORWARD', 'ALL THE WAY BACK', 'EXTREME LEFT', 'EXTREME RIGHT',
                          'DYNAMIC RANGE IS EXTREMELY LOW']) {
      await page.keyboard.press('Enter');
      await showing(page, prompt);
    }
    // The warnings wait for a key.
    await page.keyboard.press('Enter');
    await passes();
    await passes();
  });
  await t.test('X is F1, then any button ends; A on "Start again" starts again', async () => {
    await push('x', () => showing(page, 'press any key to exit'));
    await push('b', () => page.waitForSelector('#ended:not([hidden])', {timeout: patience_ms}));
    assert.equal(await focused(), 'restart');
    await Promise.all([page.waitForNavigation({timeout: patience_ms}),
                       press(page, 0, padButton.a, true)]);
    await showing(page, 'hit any key');
  });
  assert.deepEqual(problems, []);
  await page.close();
});

// Each way the page cannot start or run, and the line it gives.
test('every failure is said in the failure line', {timeout: 4 * timeout}, async t => {
  const failing = async (options, pattern, run) => {
    const {page} = await openPage(options);
    try {
      return await (run ? run(page) : failureSays(page, pattern));
    } finally {
      await page.close();
    }
  };
  await t.test('opened from a file', async () => {
    await failing({url: `file://${path.join(pageDir, 'index.html')}`}, /opened from a file/);
  });
  await t.test('no WebAssembly', async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await page.goto(baseUrl);
    assert.match(await failureSays(page, /no WebAssembly/), /current Chrome, Edge, Firefox or Safari/);
    await page.close();
  });
  await t.test("the program's files missing", async () => {
    const noWasm = await serve(pageDir, {missing: ['axisprobe.wasm']});
    await failing({url: noWasm}, /axisprobe\.wasm did not load.*whole folder/);
    const noScript = await serve(pageDir, {missing: ['axisprobe.js']});
    await failing({url: noScript}, /axisprobe\.js did not load/);
  });
  await t.test('gamepads forbidden by the frame the page is shown in; the program still runs', async () => {
    const framing = await serve(pageDir, {extra: {
      '/framed.html': `<!DOCTYPE html><iframe allow="gamepad 'none'" src="index.html" width="700"
                       height="560"></iframe>`}});
    const page = await browser.newPage();
    await page.goto(`${framing}framed.html`);
    let frame;
    await page.waitForFunction(() => document.querySelector('iframe').contentDocument &&
                                      document.querySelector('iframe').contentDocument.readyState ===
                                      'complete', {timeout: patience_ms});
    for (const candidate of page.frames()) if (candidate.url().endsWith('index.html')) frame = candidate;
    assert.ok(frame, 'no frame');
    assert.match(await failureSays(frame, /forbids gamepads/), /Permissions-Policy/);
    await showing(frame, 'hit any key');
    await page.close();
  });
  await t.test("a Content-Security-Policy of script-src 'self' 'wasm-unsafe-eval' is enough", async () => {
    const strict = await serve(pageDir, {headers: {'Content-Security-Policy':
      "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'"}});
    const {page, problems} = await openPage({url: strict});
    await showing(page, 'hit any key');
    assert.equal(await failureShown(page), false);
    assert.equal(await page.$eval('#keys', e => getComputedStyle(e).display), 'none',
                 'the style sheet did not apply');
    assert.deepEqual(problems, []);
    await page.close();
  });
  await t.test("a policy without img-src blob: keeps the report's picture from showing, said", async () => {
    const strict = await serve(pageDir, {headers: {'Content-Security-Policy':
      "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'"}});
    await failing({url: strict}, null, async page => {
      await showing(page, 'hit any key');
      await page.click('#report-button');
      await page.waitForFunction(() => /needs img-src blob:.*links still give it/.test(
        document.getElementById('report-note').textContent), {timeout: patience_ms});
      assert.equal(await failureShown(page), false);
    });
  });
  await t.test('a policy without WebAssembly', async () => {
    const noWasm = await serve(pageDir, {headers: {'Content-Security-Policy': "script-src 'self'"}});
    await failing({url: noWasm}, /Content-Security-Policy blocks.*wasm-unsafe-eval/);
  });
  await t.test("a policy that forbids the page's own script", async () => {
    const none = await serve(pageDir, {headers: {'Content-Security-Policy': "script-src 'none'"}});
    await failing({url: none}, /script did not run.*script-src 'self' 'wasm-unsafe-eval'/);
  });
  await t.test('an uncaught error', async () => {
    await failing({}, null, async page => {
      await showing(page, 'hit any key');
      await page.addScriptTag({content: "setTimeout(function () { throw new Error('test fault'); });"});
      await failureSays(page, /met an error.*test fault/);
    });
  });
});

test('under the headers scripts/web sends, the page, its report and its worker run', {timeout}, async () => {
  const server = spawn('python3', [path.join(path.dirname(new URL(import.meta.url).pathname),
                                             '../../scripts/web-server.py'), '0', pageDir]);
  try {
    const url = await new Promise((resolve, reject) => {
      let said = '';
      server.stdout.on('data', data => {
        said += data;
        const found = said.match(/http:\/\/127\.0\.0\.1:\d+\//);
        if (found) resolve(found[0]);
      });
      server.on('exit', status => reject(new Error(`the server ended (${status})`)));
    });
    const answer = await fetch(url);
    for (const [name, pattern] of [
      ['content-security-policy', /script-src 'self' 'wasm-unsafe-eval'.*connect-src 'self'/],
      ['x-content-type-options', /^nosniff$/], ['referrer-policy', /^no-referrer$/],
      ['permissions-policy', /gamepad=\(self\)/], ['cache-control', /no-cache/]]) {
      assert.match(answer.headers.get(name) || '', pattern, name);
    }
    const {page, problems} = await openPage({url});
    await showing(page, 'hit any key');
    await page.keyboard.press('Enter');
    await rowMatches(page, 28, /Fire Button A : OFF/);
    await page.click('#report-button');
    await page.waitForFunction(() => Module.page.reportShown > 0 &&
                                      document.getElementById('report-picture').naturalWidth === 640,
                               {timeout: patience_ms});
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: patience_ms});
    assert.equal(await failureShown(page), false);
    assert.equal(await page.$eval('#report-note', e => e.hidden), true);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    server.kill();
  }
});

test('a getGamepads that throws is no pads, said, and the program goes on', {timeout}, async () => {
  const {page, problems} = await openPage();
  await page.evaluate(() => {
    window.fakePad.axes = [0.25, -0.5, 0, 0];
    window.padsThrow = new Error('pads are broken (test)');
  });
  assert.match(await failureSays(page, /could not read the gamepads.*pads are broken/), /reads none/);
  await page.keyboard.press('Enter');
  await showing(page, 'Sample Rate Hz');
  await rowMatches(page, 18, /Measured Value :   0 /);
  await page.evaluate(() => { window.padsThrow = null; });
  await rowMatches(page, 18, /Measured Value : 160 /);
  await page.waitForSelector('#failure[hidden]', {timeout: patience_ms});
  assert.deepEqual(problems, []);
  await page.close();
});

test('a read that fails now and then, a pad whose getter throws, a new pad in the same slot',
     {timeout}, async t => {
  const pads = [{id: 'Broken pad (test)', mapping: '', axes: 2, buttons: 2},
                {id: 'Good pad (test)', mapping: 'standard', axes: 4, buttons: 17}];
  const {page, problems} = await openPage({pads});
  await page.evaluate(() => {
    Object.defineProperty(window.fakePads[0], 'axes', {get() { throw new Error('no axes (test)'); }});
    window.fakePads[1].axes = [0.25, -0.5, 0, 0];
  });
  await showing(page, 'hit any key');
  await page.keyboard.press('Enter');
  await monitorRunning(page);
  await t.test('the pad whose axes throw is none: the other feeds the program', async () => {
    await rowMatches(page, 18, /Measured Value : 160 /);
    assert.match(await page.$eval('#devices-feed', e => e.textContent), /^Pad 1 "Good pad \(test\)"/);
  });
  await t.test('one read in three failing changes nothing the user sees', async () => {
    // The lines around the picture settle once the monitor runs (the title's own go), and
    // the picture takes the room they leave: watched from then on.
    await page.waitForFunction(() => {
      const shown = document.getElementById('screen').style.cssText;
      if (window.shownSize !== shown) {
        window.shownSize = shown;
        window.shownSince = performance.now();
      }
      return performance.now() - window.shownSince > 500;
    }, {polling: 50, timeout: patience_ms});
    await page.evaluate(() => {
      window.seenChanges = [];
      new MutationObserver(changes => changes.forEach(c => window.seenChanges.push(
        (c.target.id || c.target.parentNode.id) + ' ' + c.type))).observe(document.body,
        {subtree: true, childList: true, attributes: true, characterData: true});
      window.padsFlaky = 3;
    });
    // Two seconds of reads, hundreds of them, while the monitor goes on reading the pad.
    const end = Date.now() + 2000;
    while (Date.now() < end) {
      assert.match(row(await screenText(page), 18), /Measured Value : 160 /);
      await new Promise(resolve => setTimeout(resolve, 100));
    }
    const seen = await page.evaluate(() => {
      window.padsFlaky = 0;
      return window.seenChanges.filter(c => /^(failure|pad-hint|devices-feed|screen) /.test(c));
    });
    assert.deepEqual(seen, []);
    assert.equal(await failureShown(page), false);
  });
  await t.test('a new pad in the same slot is the one the feed line names', async () => {
    await page.evaluate(() => {
      const pad = window.fakePads[1];
      window.fakePads[1] = {...pad, id: 'Other pad (test)', axes: [0.25, -0.5, 0, 0],
                            buttons: pad.buttons.slice()};
    });
    await page.waitForFunction(() => /^Pad 1 "Other pad \(test\)"/.test(
      document.getElementById('devices-feed').textContent), {timeout: patience_ms});
  });
  assert.deepEqual(problems, []);
  await page.close();
});

test('the devices panel lists the pads, chooses by click, and names what the address lacks',
     {timeout}, async t => {
  const pads = [{id: 'Pedals (test)', mapping: '', axes: 3, buttons: 0},
                {id: 'Standard pad (test)', mapping: 'standard', axes: 4, buttons: 17}, null, null];
  const {page, problems} = await openPage({pads, query: '?pad=5&axes=2%2C3'});
  await page.evaluate(() => {
    const [pedals, standard] = window.fakePads;
    pedals.axes = [0.5, -1, 0];
    standard.axes = [0, 0, 0.25, -0.5];
    // A pad that reports every 10 ms.
    Object.defineProperty(standard, 'timestamp', {get: () => Math.floor(performance.now() / 10) * 10});
  });
  await showing(page, 'hit any key');
  await page.keyboard.press('Enter');
  await showing(page, 'Sample Rate Hz');
  await t.test("an absent pad is named, and the feed falls back to the first pad with a button", async () => {
    await page.waitForFunction(() => /no pad is at place 5/.test(
      document.getElementById('devices-notes').textContent), {timeout: patience_ms});
    assert.match(await page.$eval('#devices-feed', e => e.textContent),
                 /Pad 1 "Standard pad \(test\)" feeds the program: axes 2,3 as X and Y/);
    // The address's "2%2C3" is axes 2 and 3.
    await rowMatches(page, 18, /Measured Value : 160 /);
    assert.match(row(await screenText(page), 8), /Measured Value :  64 /);
  });
  await t.test('every pad with its axes, counts, buttons and report rate', async () => {
    await page.click('#devices-toggle');
    await page.waitForFunction(() => document.querySelectorAll('#devices-list .pad').length === 2 &&
                                     /reports [1-9]\d|reports 1\d\d/.test(
                                       document.getElementById('devices-list').textContent),
                               {timeout: patience_ms});
    const list = await page.$eval('#devices-list', e => e.textContent.replace(/\s+/g, ' '));
    assert.match(list, /Pad 0: "Pedals \(test\)"/);
    assert.match(list, /no standard mapping, 3 axes, 0 buttons/);
    assert.match(list, /axis 0: 0\.500 = 192/);
    assert.match(list, /axis 1: -1\.000 = 0/);
    assert.match(list, /Pad 1: "Standard pad \(test\)"/);
    assert.match(list, /mapping standard, 4 axes, 17 buttons; reports \d+ times a second; feeds the program/);
    assert.match(list, /axis 2: 0\.250 = 160/);
    assert.match(list, /axis 4 \(button 6\): -1\.000 = 0/);
    // The standard mapping's buttons by their names too.
    assert.match(list, /0 A: 0\.00.*9 Start: 0\.00.*16 Home: 0\.00/);
    assert.match(list, /"Sample Rate Hz" is the emulated game port's passes a second/);
    const rate = Number(list.match(/17 buttons; reports (\d+)/)[1]);
    // The fake pad's timer runs every 10 ms, a browser on a loaded machine less often.
    assert.ok(rate >= 10 && rate <= 101, `a pad reporting every 10 ms reports ${rate} times a second`);
  });
  await t.test('a click on a pair of axes chooses them, and the address says so', async () => {
    await page.click('#devices-list .pad[data-pad="1"] .pair[data-axes="0,1"]');
    await page.waitForFunction(() => location.search === '?pad=1&axes=0,1', {timeout: patience_ms});
    await rowMatches(page, 18, /Measured Value : 128 /);
    await page.evaluate(() => { window.fakePads[1].axes[0] = 0.5; });
    await rowMatches(page, 18, /Measured Value : 192 /);
  });
  await t.test('a click on a button makes it fire button A', async () => {
    await page.click('#devices-list .pad[data-pad="1"] .button[data-button="3"]');
    await page.waitForFunction(() => location.search === '?pad=1&axes=0,1&buttons=3,0',
                               {timeout: patience_ms});
    await press(page, 1, 3, true);
    await rowMatches(page, 28, /Fire Button A : ON /);
    await press(page, 1, 3, false);
    assert.equal(await page.$eval('#devices-notes', e => e.hidden), true);
  });
  await t.test('the triggers by their names', async () => {
    await page.evaluate(() => {
      history.replaceState(null, '', '?axes=lefttrigger,righty');
      ++Module.page.choiceGeneration;
      window.fakePads[1].buttons[6] = {pressed: true, value: 0.5, touched: true};
    });
    // A trigger half pressed is the axis at 0.
    await rowMatches(page, 18, /Measured Value : 128 /);
    await rowMatches(page, 8, /Measured Value :  64 /);
  });
  assert.deepEqual(problems, []);
  await page.close();
});

test("the program's keys are kept from the browser, the rest and Alt and Tab are not", {timeout}, async () => {
  const {page, problems} = await openPage();
  await showing(page, 'hit any key');
  await page.keyboard.press('F5');
  await showing(page, 'Sample Rate Hz');
  // Keys the monitor ignores or takes (the cursor keys move the null-set values); F3 waits
  // until twenty passes and more have taken them.
  for (const key of ['F4', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Escape', 'x']) {
    await page.keyboard.press(key);
  }
  await monitorRunning(page);
  await page.keyboard.press('F3');
  await showing(page, 'HELP OPTIONS');
  await page.keyboard.press('q');
  await page.keyboard.press('F12');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyL');
  await page.keyboard.up('Control');
  // With Alt a key is the browser's, and never the program's: Alt+F1 does not quit. Alt
  // with the left arrow is Back, which here stays on the page.
  await page.evaluate(() => history.pushState(null, '', location.href));
  for (const key of ['F1', 'ArrowLeft']) {
    await page.keyboard.down('Alt');
    await page.keyboard.press(key);
    await page.keyboard.up('Alt');
  }
  await page.keyboard.press('Tab');
  await page.waitForFunction(() => ['Tab', 'Alt+F1', 'Alt+ArrowLeft'].every(k => k in window.keysPrevented),
                             {timeout: patience_ms});
  const prevented = await page.evaluate(() => window.keysPrevented);
  for (const key of ['F3', 'F4', 'F5', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Escape']) {
    assert.equal(prevented[key], true, `${key}: the browser's own action was not stopped`);
  }
  for (const key of ['q', 'x', 'F12', 'l', 'Alt+F1', 'Alt+ArrowLeft', 'Tab']) {
    assert.equal(prevented[key], false, `${key} is the browser's`);
  }
  assert.match(await screenText(page), /HELP OPTIONS/);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the audio context is made at the first key, runs while a tone is due, and rests', {timeout}, async () => {
  const {page, problems} = await openPage();
  await showing(page, 'hit any key');
  assert.deepEqual(await page.evaluate(() => window.audioLog), []);
  await page.keyboard.press('Enter');
  await showing(page, 'Sample Rate Hz');
  // Made and let run by the key, then put to rest with no tone due.
  await page.waitForFunction(() => window.audioLog.join() === 'made,running,suspended',
                             {timeout: patience_ms});
  await page.keyboard.press('F3');
  await showing(page, 'HELP OPTIONS');
  // A wrong key at the help menu beeps: 800 Hz for a quarter of a second, while running.
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.tones.length > 0 &&
                                   window.audioLog.join() === 'made,running,suspended,running,suspended',
                             {timeout: patience_ms});
  const tones = await page.evaluate(() => window.tones);
  assert.deepEqual(tones.map(t => [t.type, t.hz, t.running]), [['square', 800, true]]);
  assert.ok(Math.abs(tones[0].seconds - 0.25) < 1e-6, `a beep of ${tones[0].seconds} s`);
  assert.deepEqual(problems, []);
  await page.close();
});

test("with the browser's own Web Audio the beep sounds, and the context rests after it", {timeout}, async () => {
  const {page, problems} = await openPage({fakeAudio: false});
  await showing(page, 'hit any key');
  await page.keyboard.press('Enter');
  await showing(page, 'Sample Rate Hz');
  await page.keyboard.press('F3');
  await showing(page, 'HELP OPTIONS');
  await page.keyboard.press('q');
  if (firefox) {
    // Headless Firefox has no audio device here: its context never runs, so the beep waits
    // unheard, and nothing fails.
    await page.waitForFunction(() => Module.page.audio.pending.length === 1, {timeout: patience_ms});
    assert.equal(await page.evaluate(() => Module.page.audio.context.state), 'suspended');
    assert.equal(await failureShown(page), false);
  } else {
    await page.waitForFunction(() => window.tones.length === 1, {timeout: patience_ms});
    assert.deepEqual(await page.evaluate(() => window.tones.map(t => [t.type, t.hz])), [['square', 800]]);
    await page.waitForFunction(() => Module.page.audio.context.state === 'suspended',
                               {timeout: patience_ms});
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("a calibration's tones sound one after another, the last two back to back", {timeout}, async () => {
  const {page, problems} = await openPage();
  await showing(page, 'hit any key');
  await page.keyboard.press('Enter');
  await showing(page, 'Sample Rate Hz');
  await page.keyboard.press('F2');
  // Each step ends with a key as well as with its button; the stick stays centred.
  for (const prompt of ['IN THE MIDDLE', 'ALL THE FORWARD', 'ALL THE WAY BACK', 'EXTREME LEFT',
                        'EXTREME RIGHT']) {
    await showing(page, prompt);
    await page.keyboard.press('Enter');
  }
  // The last step's 400 Hz and 100 Hz, then a warning beep for each axis (no range).
  await page.waitForFunction(() => window.tones.length >= 8, {timeout: patience_ms});
  const tones = await page.evaluate(() => window.tones);
  assert.deepEqual(tones.map(t => t.hz), [350, 350, 400, 350, 400, 100, 800, 800]);
  // The program queues each tone for the end of the one before (the last two and the
  // beeps back to back); a tone that waited for the context to run keeps its place in
  // the queue, so none starts before the one before it has ended.
  const slack_s = 0.02;
  const described = tones.map(t => `${t.hz} Hz at ${t.start.toFixed(4)} s`).join(', ');
  for (let i = 1; i < tones.length; ++i) {
    const endBefore = tones[i - 1].start + tones[i - 1].seconds;
    assert.ok(tones[i].start >= endBefore - 1e-9,
              `tone ${i} starts ${(endBefore - tones[i].start).toFixed(4)} s before the one before ends: ${described}`);
  }
  for (const i of [5, 6, 7]) {
    const endBefore = tones[i - 1].start + tones[i - 1].seconds;
    assert.ok(Math.abs(tones[i].start - endBefore) < slack_s,
              `tone ${i} starts ${(tones[i].start - endBefore).toFixed(4)} s after the one before ends: ${described}`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// The version in the worker's cache name, as the build makes it: the digest of the lines
// "NAME DIGEST" of the files it keeps. With changed (NAME: text), as if those files were so.
const keptNames = ['index.html', 'page.css', 'page.js', 'axisprobe.js', 'axisprobe.wasm', 'axisprobe.svg'];
const sha256 = bytes => crypto.createHash('sha256').update(bytes).digest('hex');
const fileDigests = (folder, changed = {}) => Object.fromEntries(keptNames.map(name =>
  [name, sha256(changed[name] ?? fs.readFileSync(path.join(folder, name)))]));
function pageVersion(folder, changed = {}) {
  const digests = fileDigests(folder, changed);
  return sha256(keptNames.map(name => `${name} ${digests[name]}\n`).join('')).slice(0, 16);
}
// A deploy of changed files: the worker as the build would write it for them, and (whole)
// the files too; a deploy that is not whole leaves the old files in place.
function deploy(folder, changed, {whole}) {
  const worker = path.join(folder, 'sw.js');
  let text = fs.readFileSync(worker, 'utf8').replace(pageVersion(folder), pageVersion(folder, changed));
  const [was, now] = [fileDigests(folder), fileDigests(folder, changed)];
  for (const name of keptNames) text = text.replace(was[name], now[name]);
  fs.writeFileSync(worker, text);
  if (whole) for (const [name, bytes] of Object.entries(changed)) fs.writeFileSync(path.join(folder, name), bytes);
}

test('offline after the first visit, and a changed page replaces the one kept', {timeout: 2 * timeout}, async t => {
  // A copy of the page on a server of its own, so that its worker is its own.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'axisprobe-page-'));
  fs.cpSync(pageDir, folder, {recursive: true});
  const reachable = {now: true};
  const url = await serve(folder, {reachable});
  const {page, problems} = await openPage({url});
  // The browser set offline, and its server gone too: whatever the browser lets its
  // worker fetch, nothing comes from the network.
  const offline = async gone => {
    reachable.now = !gone;
    await page.setOfflineMode(gone);
  };
  const kept = () => page.evaluate(async () => (await caches.keys()).filter(n => n.startsWith('axisprobe-')));
  try {
    await t.test("the worker keeps the page's files under the build's version", async () => {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: patience_ms});
      assert.deepEqual(await kept(), [`axisprobe-${pageVersion(folder)}@${url}`]);
    });
    await t.test('offline, a reload opens the page and runs the program', async () => {
      await offline(true);
      await page.reload();
      await expectPicture(page, 'title.png');
      await page.keyboard.press('Enter');
      await showing(page, 'Sample Rate Hz');
      assert.equal(await failureShown(page), false);
      await offline(false);
    });
    const css = fs.readFileSync(path.join(folder, 'page.css'), 'utf8') + '/* changed */\n';
    const [before, after] = [pageVersion(folder), pageVersion(folder, {'page.css': css})];
    // The caches kept are the version's and another page's; offline, the page opens from
    // them: its page.css as kept.
    const keptOffline = async version => {
      assert.deepEqual((await kept()).sort(), ['axisprobe-0000@http://127.0.0.1/elsewhere/',
                                               `axisprobe-${version}@${url}`]);
      await offline(true);
      await page.reload();
      await showing(page, 'hit any key');
      const style = await page.evaluate(async () => (await fetch('page.css')).text());
      await offline(false);
      return style;
    };
    // Another page of the same origin keeps its own.
    await page.evaluate(() => caches.open('axisprobe-0000@http://127.0.0.1/elsewhere/'));
    await t.test('a deploy half done: the new worker keeps nothing, the old version stays whole', async () => {
      deploy(folder, {'page.css': css}, {whole: false});
      await page.reload();
      // The new worker fetches the files and refuses the old page.css.
      await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(() => {});
      });
      await page.waitForFunction(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return !registration.installing && !registration.waiting;
      }, {timeout: patience_ms});
      assert.doesNotMatch(await keptOffline(before), /changed/);
    });
    await t.test('the deploy whole: the new version replaces the old, and the open page says so', async () => {
      deploy(folder, {'page.css': css}, {whole: true});
      await page.reload();
      await page.waitForFunction(() => !document.getElementById('update').hidden, {timeout: patience_ms});
      assert.equal(await page.$eval('#update-words', e => e.textContent),
                   `A new version of AXISPROBE is ready: reload for version ${after}.`);
      assert.match(await keptOffline(after), /changed/);
      assert.equal(await page.$eval('#update', e => e.hidden), true);
    });
  } finally {
    await page.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
  assert.deepEqual(problems.filter(p => !/request failed/.test(p)), []);
});

test('a screen reader is told the screen: the canvas named, a live region fed twice a second at most',
     {timeout}, async () => {
  const {page, problems} = await openPage();
  const spoken = () => page.$eval('#spoken', e => e.textContent);
  const says = words => page.waitForFunction(w => document.getElementById('spoken').textContent.includes(w),
                                             {timeout: patience_ms}, words);
  assert.deepEqual(await page.$eval('#screen', e => [e.getAttribute('role'), !!e.getAttribute('aria-label')]),
                   ['img', true]);
  assert.deepEqual(await page.$eval('#spoken', e => [e.getAttribute('aria-live'), getComputedStyle(e).display,
                                                     e.getBoundingClientRect().width]),
                   ['polite', 'block', 1]);
  await says('hit any key to continue');
  await page.keyboard.press('Enter');
  await showing(page, 'Sample Rate Hz');
  await page.evaluate(() => { window.fakePad.axes = [0.25, -0.5, 0, 0]; });
  await says('X AXIS Measured Value : 160');
  assert.match(await spoken(), /Y AXIS Measured Value : 64/);
  // The stick moving all the time: the region changes twice a second at most.
  const changes = await page.evaluate(() => new Promise(resolve => {
    let count = 0;
    const watch = new MutationObserver(() => ++count);
    watch.observe(document.getElementById('spoken'), {childList: true, characterData: true, subtree: true});
    const moving = setInterval(() => { window.fakePad.axes[0] = Math.random() * 2 - 1; }, 20);
    setTimeout(() => { clearInterval(moving); watch.disconnect(); resolve(count); }, 2000);
  }));
  assert.ok(changes >= 2 && changes <= 5, `${changes} changes in 2 s`);
  await page.keyboard.press('F2');
  await says('LEAVE THE JOYSTICK IN THE MIDDLE');
  assert.deepEqual(problems, []);
  await page.close();
});

// Where the picture goes and how large it is, at the monitor, in CSS pixels at a ratio of
// 1: never off the page, the lines under it in smaller type on a small screen, the keys
// beside it in landscape, 1:1 where the room is a little more than that, an upright phone
// told to turn, the pads panel beside it where there is room.
test('the picture is given the room on every screen', {timeout: 2 * timeout}, async t => {
  const cases = [
    {name: '480 x 360', width: 480, height: 360, least: 400},
    {name: '800 x 600 with the keys', width: 800, height: 600, keys: true, exactly: [640, 480]},
    {name: 'a phone held upright', width: 390, height: 844, touch: true, exactly: [390, 292],
     turn: true},
    {name: '1920 x 1080 with the pads panel', width: 1920, height: 1080, panel: true,
     exactly: [1280, 960], panelBeside: true},
    {name: '480 x 360 after the pads panel was opened and closed', width: 480, height: 360,
     panel: true, close: true, least: 400},
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const {page, problems} = await openPage({touch: c.touch});
      await page.setViewport({width: c.width, height: c.height});
      await showing(page, 'hit any key');
      await page.keyboard.press('Enter');
      await showing(page, 'Sample Rate Hz');
      if (c.keys) await page.click('#keys-toggle');
      if (c.panel) await page.click('#devices-toggle');
      if (c.close) await page.click('#devices-toggle');
      const shown = () => page.evaluate(() => {
        const box = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
        const list = document.getElementById('devices-list');
        return {canvas: box(document.getElementById('screen')), panel: list.hidden ? null : box(list),
                turn: !document.getElementById('turn').hidden,
                view: [document.documentElement.clientWidth, innerHeight]};
      });
      // What is wrong with the page as it is shown, or nothing.
      const fault = got => {
        const [left, top, right, bottom] = got.canvas;
        const size = [right - left, bottom - top];
        if (left < 0 || top < 0 || right > got.view[0] || bottom > got.view[1]) return 'off the page';
        if (c.least && size[0] < c.least) return `${size[0]} px wide`;
        if (c.exactly && size.join() !== c.exactly.join()) return `${size.join(' x ')}`;
        if (got.turn !== !!c.turn) return 'the hint to turn';
        if (c.panelBeside && !(got.panel[0] >= right && got.panel[2] <= got.view[0] &&
                               got.panel[3] <= got.view[1])) return 'the panel not beside';
        return '';
      };
      // The page lays itself out again as lines come and go: waited for.
      const end = Date.now() + patience_ms;
      let got = await shown();
      while (fault(got) && Date.now() < end) {
        await new Promise(resolve => setTimeout(resolve, 100));
        got = await shown();
      }
      assert.equal(fault(got), '', JSON.stringify(got));
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

// Below 640 x 480 device pixels the canvas holds the picture scaled down by the program's
// own filter (area averaging) at the size it is shown, the device pixel ratio minded, so
// that the browser drops no row of a digit: pixel for pixel the replay's picture scaled
// by the same filter (NAME-WxH.png). With AXISPROBE_PAGE_SHOTS set to a folder, the page's
// screenshots are kept there to be looked at.
test('a small page shows the picture scaled down, at its device pixels', async t => {
  const {page, problems} = await openPage();
  const shots = process.env.AXISPROBE_PAGE_SHOTS;
  const shoot = async name => {
    if (shots) await page.screenshot({path: path.join(shots, `page-${name}.png`)});
  };
  // The rate's box on a canvas of the given width, a pixel wider each side for the blur.
  const rateAt = width => {
    const s = width / 640;
    return {x: Math.floor(rateValue.x * s) - 1, y: Math.floor(rateValue.y * s) - 1,
            width: Math.ceil(rateValue.width * s) + 2, height: Math.ceil(rateValue.height * s) + 2};
  };
  // A viewport whose room for the picture is width x height CSS pixels: the lines around
  // the picture (the hint, the buttons, the panels) take their own height. Chromium's
  // emulated ratio does not always send the resize event a browser's zoom sends; the page
  // is told as a zoom would tell it.
  // The width has room to spare (a scroll bar may take some), so that the height alone
  // sets the picture's size.
  const fit = async (width, height, ratio = 1) => {
    const roomy = width + 32;
    await page.setViewport({width: roomy, height, deviceScaleFactor: ratio});
    const taken = await page.evaluate(() => [...document.querySelectorAll('.around')]
      .reduce((sum, line) => sum + line.offsetHeight, 0));
    await page.setViewport({width: roomy, height: height + taken, deviceScaleFactor: ratio});
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  };
  const zoom = ratio => fit(320, 240, ratio);
  await expectPicture(page, 'title.png');
  await t.test('320 x 240: the title scaled to half', async () => {
    await fit(320, 240);
    await expectPicture(page, 'title-320x240.png');
    await shoot('title-320x240');
  });
  await t.test('320 x 240 CSS pixels at a ratio of 1.5: 480 x 360 device pixels', async () => {
    await zoom(1.5);
    await expectPicture(page, 'title-480x360.png');
  });
  await t.test('at a ratio of 2 the canvas is the picture itself again', async () => {
    await zoom(2);
    await expectPicture(page, 'title.png');
  });
  await t.test('the monitor at 480 x 360 and 320 x 240, every count kept', async () => {
    // The words for a first visit go with the title.
    await page.keyboard.press('Enter');
    await page.waitForSelector('#first[hidden]', {timeout: patience_ms});
    await fit(480, 360);
    await expectPicture(page, 'monitor-rest-480x360.png', [rateAt(480)]);
    await shoot('monitor-rest-480x360');
    await page.evaluate(() => { window.fakePad.axes = [0.25, -0.5, 0, 0]; });
    await expectPicture(page, 'monitor-moved-480x360.png', [rateAt(480)]);
    await shoot('monitor-moved-480x360');
    await fit(320, 240);
    await expectPicture(page, 'monitor-moved-320x240.png', [rateAt(320)]);
    await shoot('monitor-moved-320x240');
    await fit(800, 640);
    await expectPicture(page, 'monitor-moved.png', [rateValue]);
  });
  assert.deepEqual(problems, []);
  await page.close();
});

// The report shown last as its links give it, each file with the name the link gives it:
// Chromium saves them as a click would into the folder its context downloads to; Firefox,
// whose driver sets no download folder, gives the same bytes from the links' addresses.
const reportLinks = ['report-png', 'report-json', 'report-txt', 'recording'];
async function downloads(page, folder) {
  const got = {};
  for (const id of reportLinks) {
    const name = await page.$eval(`#${id}`, e => e.download);
    if (firefox) {
      const base64 = await page.$eval(`#${id}`, async e => {
        const bytes = new Uint8Array(await (await fetch(e.href)).arrayBuffer());
        let text = '';
        for (const byte of bytes) text += String.fromCharCode(byte);
        return btoa(text);
      });
      got[id] = {name, bytes: Buffer.from(base64, 'base64')};
      continue;
    }
    const file = path.join(folder, name);
    fs.rmSync(file, {force: true});
    await page.click(`#${id}`);
    // The browser writes under a name of its own and renames the file when it is whole.
    const end = Date.now() + patience_ms;
    while (!fs.existsSync(file)) {
      assert.ok(Date.now() < end, `${name} was not downloaded`);
      await new Promise(resolve => setTimeout(resolve, 50));
    }
    got[id] = {name, bytes: fs.readFileSync(file)};
  }
  return got;
}

// How many pixels of two PNG pictures differ outside the given boxes (the browser decodes
// them), or why they cannot be compared.
const pixelsApart = (page, one, other, ignore = []) => page.evaluate(async (one, other, ignore) => {
  const pixels = async base64 => {
    const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                           {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const drawn = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    drawn.drawImage(bitmap, 0, 0);
    return {width: bitmap.width, height: bitmap.height,
            data: drawn.getImageData(0, 0, bitmap.width, bitmap.height).data};
  };
  const [a, b] = [await pixels(one), await pixels(other)];
  if (a.width !== b.width || a.height !== b.height) {
    return `${a.width}x${a.height} against ${b.width}x${b.height}`;
  }
  let count = 0;
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      if (ignore.some(box => x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height)) continue;
      const i = 4 * (y * a.width + x);
      if ([0, 1, 2, 3].some(c => a.data[i + c] !== b.data[i + c])) ++count;
    }
  }
  return count;
}, one.toString('base64'), other.toString('base64'), ignore);

// axisprobe-replay on a recording, with the report; its exit status and its report's figures.
function replayed(recording, out) {
  const run = spawnSync(replay, [recording, '--out', out, '--report'],
                        {encoding: 'utf8', timeout: patience_ms});
  const figures = fs.existsSync(path.join(out, 'report.json'))
    ? JSON.parse(fs.readFileSync(path.join(out, 'report.json'), 'utf8')) : null;
  return {status: run.status, said: run.stderr, figures};
}

// What a recording keeps of the session, whatever the rate of its passes.
const streamFigures = f => ({
  x: [f.axes.x.min, f.axes.x.max, f.axes.x.gaps], y: [f.axes.y.min, f.axes.y.max, f.axes.y.gaps],
  coverage: f.coverage_percent, a: [f.buttons.a.presses, f.buttons.a.bounces],
  b: [f.buttons.b.presses, f.buttons.b.bounces]});

test('the Report button shows the session so far, and its recording replays to the same screen',
     {timeout: 2 * timeout}, async t => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'axisprobe-report-'));
  const context = firefox ? browser : await browser.createBrowserContext(
    {downloadBehavior: {policy: 'allow', downloadPath: folder}});
  const {page, problems} = await openPage({context});
  // Presses Report and waits for the report it shows; returns its figures.
  const report = async () => {
    const before = await page.evaluate(() => Module.page.reportShown);
    await page.click('#report-button');
    await page.waitForFunction(n => Module.page.reportShown > n &&
                                    document.getElementById('report-picture').complete,
                               {timeout: patience_ms}, before);
    return JSON.parse(await page.$eval('#report-json', async e => (await fetch(e.href)).text()));
  };
  const words = () => page.$eval('#report-words', e => e.textContent);
  try {
    await showing(page, 'hit any key');
    await page.keyboard.press('Enter');
    await monitorRunning(page);
    await t.test('at rest: the report so far, its picture shown, pressed again as it goes on', async () => {
      // Until the stick has rested a second, which makes a rest period.
      const end = Date.now() + patience_ms;
      let figures;
      for (;;) {
        figures = await report();
        if (figures.axes.x.rest !== null || Date.now() > end) break;
        await new Promise(resolve => setTimeout(resolve, 100));
      }
      assert.deepEqual(figures.axes.x.rest && [figures.axes.x.rest.centre, figures.axes.x.rest.noise],
                       [128, 0], JSON.stringify(figures));
      assert.deepEqual(streamFigures(figures).x, [128, 128, []]);
      assert.match(await words(), /so far, its first \d+(\.\d+)? s/);
      assert.deepEqual(await page.$eval('#report-picture', e => [e.naturalWidth, e.naturalHeight]),
                       [640, 480]);
      assert.equal(await page.$eval('#report-note', e => e.hidden), true);
    });
    let shown;
    await t.test('moved and pressed: Report again shows the session up to then', async () => {
      await page.evaluate(() => { window.fakePad.axes = [0.25, -0.5, 0, 0]; });
      await rowMatches(page, 18, /Measured Value : 160 /);
      await press(page, 0, 0, true);
      await rowMatches(page, 28, /Fire Button A : ON /);
      await press(page, 0, 0, false);
      await rowMatches(page, 28, /Fire Button A : OFF/);
      // The move's jump messages cleared, and twenty passes more (the rate read-out changed):
      // the replay's passes, which fall a little apart from the page's, have cleared them too.
      await rowMatches(page, 50, /^\s*$/);
      await rowMatches(page, 52, /^\s*$/);
      const rate = row(await screenText(page), 35);
      await page.waitForFunction(was => Module.screenText().split('\n')[34] !== was,
                                 {timeout: patience_ms}, rate);
      shown = await report();
      assert.deepEqual(streamFigures(shown), {
        x: [128, 160, [[129, 159]]], y: [64, 128, [[65, 127]]], coverage: shown.coverage_percent,
        a: [1, 0], b: [0, 0]});
      assert.ok(shown.coverage_percent >= 0 && shown.coverage_percent < 1, `${shown.coverage_percent} %`);
    });
    let files;
    await t.test('its downloads: the picture, the figures, the words and the recording', async () => {
      files = await downloads(page, folder);
      const stamp = /^axisprobe-\d{4}-\d\d-\d\d-\d{6}/.source;
      assert.match(files['report-png'].name, new RegExp(stamp + '-report\\.png$'));
      assert.match(files['report-json'].name, new RegExp(stamp + '-report\\.json$'));
      assert.match(files['report-txt'].name, new RegExp(stamp + '-report\\.txt$'));
      assert.match(files.recording.name, new RegExp(stamp + '\\.scn$'));
      const png = files['report-png'].bytes;
      assert.equal(png.subarray(1, 4).toString(), 'PNG');
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [640, 480]);
      assert.deepEqual(JSON.parse(files['report-json'].bytes.toString()), shown);
      assert.match(files['report-txt'].bytes.toString(), /129.*159/);
      const recording = files.recording.bytes.toString();
      assert.match(recording, /^clock \d\d:\d\d:\d\d\.\d\d$/m);
      assert.match(recording, /^at [\d.]+ axis x 160$/m);
      assert.match(recording, /^at [\d.]+ button a up$/m);
      assert.match(recording, /\nend \d+\.\d{6}\n$/);
    });
    await t.test('the recording replays to the screen the page shows, and to its figures', async () => {
      const file = path.join(folder, 'so-far.scn');
      fs.writeFileSync(file, files.recording.bytes);
      const out = path.join(folder, 'so-far');
      const run = replayed(file, out);
      assert.equal(run.status, 3, run.said);  // the scenario's end came first
      await expectPicture(page, path.join(out, 'final.png'), [rateValue]);
      assert.deepEqual(streamFigures(run.figures), streamFigures(shown));
      // The same picture in the same colours, but for the top line (the passes a second)
      // and the buttons' lines (the shortest press), which each times at its own passes.
      const apart = [{x: 0, y: 0, width: 640, height: 12}, {x: 0, y: 343, width: 640, height: 20}];
      assert.equal(await pixelsApart(page, files['report-png'].bytes,
                                     fs.readFileSync(path.join(out, 'report.png')), apart), 0);
    });
    await t.test('after the end, the whole session: its recording ends where the program did', async () => {
      await page.keyboard.press('F1');
      await showing(page, 'press any key to exit');
      await page.keyboard.press('Enter');
      await page.waitForSelector('#ended:not([hidden])', {timeout: patience_ms});
      const figures = await report();
      assert.match(await words(), /whole session/);
      assert.deepEqual(streamFigures(figures), streamFigures(shown));
      const recording = (await downloads(page, folder)).recording.bytes;
      assert.equal(recording.toString().match(/^end /gm).length, 1);
      const file = path.join(folder, 'whole.scn');
      fs.writeFileSync(file, recording);
      const run = replayed(file, path.join(folder, 'whole'));
      assert.equal(run.status, 0, run.said);  // the program ended by itself
      assert.deepEqual(streamFigures(run.figures), streamFigures(figures));
      assert.equal(Math.round(run.figures.duration_s), Math.round(figures.duration_s));
    });
  } finally {
    await page.close();
    if (context !== browser) await context.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
  assert.deepEqual(problems, []);
});
