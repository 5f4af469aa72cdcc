// The AXISPROBE page in headless Chromium with a fake gamepad: the canvas shows, pixel for
// pixel, what axisprobe-replay draws for the same counts and keys (tests/web/page.scn),
// the sample-rate value aside; the pad hint, pads coming and going, the query, the keys'
// default actions, the first sound, a calibration's tones one after another, the closing
// message and the console.
//   node --test page.test.mjs   with AXISPROBE_PAGE (the built page folder) and
//   AXISPROBE_REPLAY_PICTURES (axisprobe-replay's output for page.scn) set.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const pageDir = process.env.AXISPROBE_PAGE;
const pictures = process.env.AXISPROBE_REPLAY_PICTURES;
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// Every wait gives up after this long: a loaded machine may be slow, never this slow.
const patience_ms = 20000;

// The sample-rate value (row 35 from column 22) differs from the replay's.
const rateValue = {x: 168, y: 272, width: 80, height: 8};

let server;
let browser;
let baseUrl;
let userDataDir;

function serve(folder) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.svg': 'image/svg+xml'};
  return http.createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname;
    const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
}

before(async () => {
  assert.ok(pageDir && fs.existsSync(path.join(pageDir, 'index.html')), 'AXISPROBE_PAGE: no page');
  assert.ok(pictures && fs.existsSync(path.join(pictures, 'title.png')),
            'AXISPROBE_REPLAY_PICTURES: no pictures');
  server = serve(path.resolve(pageDir));
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  baseUrl = `http://127.0.0.1:${server.address().port}/`;
  userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'axisprobe-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run',
                `--user-data-dir=${userDataDir}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
                                    userDataDir, pipe: true});
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (userDataDir) fs.rmSync(userDataDir, {recursive: true, force: true});
});

// A page with a fake pad (or none) put in place of navigator.getGamepads before the page's
// own scripts run; window.fakePad is the pad the test moves.
async function openPage({pad = true, query = '', insecure = false} = {}) {
  const page = await browser.newPage();
  const problems = [];
  page.on('console', message => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('pageerror', error => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', request => problems.push(`request failed: ${request.url()}`));
  await page.setViewport({width: 800, height: 640});
  await page.evaluateOnNewDocument(withPad => {
    const button = () => ({pressed: false, value: 0, touched: false});
    window.fakePad = {id: 'Fake pad (test)', index: 0, connected: true, mapping: 'standard',
                      timestamp: 0, axes: [0, 0, 0, 0], buttons: [button(), button(), button()]};
    window.padPlugged = withPad;
    navigator.getGamepads = () => [window.padPlugged ? window.fakePad : null, null, null, null];
    // What the keys' default actions and the tones were, for the test to read.
    window.keysPrevented = {};
    window.addEventListener('keydown', e => { window.keysPrevented[e.key] = e.defaultPrevented; });
    window.tones = [];
    const make = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () {
      const oscillator = make.call(this);
      const tone = {type: () => oscillator.type, hz: () => oscillator.frequency.value};
      const start = oscillator.start.bind(oscillator);
      const stop = oscillator.stop.bind(oscillator);
      oscillator.start = t => { tone.start = t; start(t); };
      oscillator.stop = t => {
        window.tones.push({type: tone.type(), hz: tone.hz(), start: tone.start,
                           seconds: t - tone.start});
        stop(t);
      };
      return oscillator;
    };
  }, pad);
  if (insecure) {
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'isSecureContext', {value: false});
    });
  }
  await page.goto(baseUrl + query);
  return {page, problems};
}

// Compares the canvas with a replay picture in the page (the browser decodes the PNG);
// pixels inside the given boxes are not compared. Returns how many pixels differ, or a
// reason the two cannot be compared.
async function differences(page, picture, ignore = []) {
  const png = fs.readFileSync(path.join(pictures, picture)).toString('base64');
  return page.evaluate(async (png, ignore) => {
    const canvas = document.getElementById('screen');
    const bytes = Uint8Array.from(atob(png), c => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                           {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    if (bitmap.width !== canvas.width || bitmap.height !== canvas.height) {
      return `canvas ${canvas.width}x${canvas.height}, picture ${bitmap.width}x${bitmap.height}`;
    }
    const expected = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    expected.drawImage(bitmap, 0, 0);
    const want = expected.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const have = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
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
  await page.screenshot({path: path.join(os.tmpdir(), `axisprobe-${picture}`)});
  assert.fail(`canvas is not ${picture}: ${typeof last === 'number' ? `${last} pixels differ` : last}`);
}

const screenText = page => page.evaluate(() => Module.screenText());
const row = (text, n) => text.split('\n')[n - 1];

test('the page runs the program from its title to its end', async t => {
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
    await page.evaluate(() => { window.fakePad.buttons[0] = {pressed: true, value: 1, touched: true}; });
    await expectPicture(page, 'button-held.png', [rateValue]);
    assert.match(row(await screenText(page), 28), /Fire Button A : ON /);
  });
  await t.test('F3 shows the help menu, Esc returns', async () => {
    await page.keyboard.press('F3');
    await expectPicture(page, 'help-menu.png', [rateValue]);
    await page.keyboard.press('Escape');
    await expectPicture(page, 'help-left.png', [rateValue]);
  });
  await t.test('F1 then a key: the canvas cleared and the closing message', async () => {
    await page.keyboard.press('F1');
    await expectPicture(page, 'exit-screen.png');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#ended:not([hidden])', {timeout: patience_ms});
    const ended = await page.$eval('#ended', e => e.textContent);
    assert.equal(ended, 'AXISPROBE has ended. Reload the page to start again.');
    const painted = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      return data.some((v, i) => i % 4 !== 3 && v !== 0);
    });
    assert.equal(painted, false, 'the canvas still holds a picture');
  });
  assert.deepEqual(problems, []);
  await page.close();
});

test('the pad hint, a pad plugged in and out, and the pad named in the query', async () => {
  const {page, problems} = await openPage({pad: false, query: '?pad=0&axes=2,3&buttons=2,1'});
  await page.waitForSelector('#pad-hint:not([hidden])', {timeout: patience_ms});
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Module.screenText().includes('Sample Rate Hz'),
                             {timeout: patience_ms});
  // No pad: the axes do not answer and read 0.
  assert.match(row(await screenText(page), 8), /Measured Value :   0 /);
  await page.evaluate(() => {
    window.fakePad.axes = [0.9, 0.9, 0.25, -0.5];
    window.fakePad.buttons[2] = {pressed: true, value: 1, touched: true};
    window.padPlugged = true;
  });
  await page.waitForSelector('#pad-hint[hidden]', {timeout: patience_ms});
  await page.waitForFunction(() => Module.screenText().split('\n')[27].includes('ON '),
                             {timeout: patience_ms});
  let text = await screenText(page);
  assert.match(row(text, 8), /Measured Value :  64 /);
  assert.match(row(text, 18), /Measured Value : 160 /);
  // Unplugged: the hint again, the counts keep their last values, the button reads up.
  await page.evaluate(() => { window.padPlugged = false; });
  await page.waitForSelector('#pad-hint:not([hidden])', {timeout: patience_ms});
  await page.waitForFunction(() => Module.screenText().split('\n')[27].includes('OFF'),
                             {timeout: patience_ms});
  text = await screenText(page);
  assert.match(row(text, 8), /Measured Value :  64 /);
  assert.match(row(text, 18), /Measured Value : 160 /);
  assert.deepEqual(problems, []);
  await page.close();
});

test('on a page that is not secure the hint says why no pad can come', async () => {
  const {page, problems} = await openPage({pad: false, insecure: true});
  await page.waitForSelector('#pad-hint:not([hidden])', {timeout: patience_ms});
  assert.match(await page.$eval('#pad-hint', e => e.textContent), /secure pages/);
  assert.deepEqual(problems, []);
  await page.close();
});

test("the program's keys are the program's alone, and sound starts with the first key", async () => {
  const {page, problems} = await openPage();
  await page.waitForFunction(() => Module.screenText().includes('hit any key'),
                             {timeout: patience_ms});
  assert.equal(await page.evaluate(() => window.Module.audioContext), undefined);
  await page.keyboard.press('F5');
  await page.waitForFunction(() => Module.screenText().includes('Sample Rate Hz'),
                             {timeout: patience_ms});
  assert.equal(await page.evaluate(() => typeof Module.audioContext), 'object');
  // Keys the monitor ignores or takes (the cursor keys move the null-set values); the main
  // loop drops keys that come faster than its passes take them, so F3 waits until twenty
  // passes and more have taken them: the rate read-out has changed twice.
  for (const key of ['F4', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Escape', 'x']) {
    await page.keyboard.press(key);
  }
  for (let change = 0; change < 2; ++change) {
    const rate = row(await screenText(page), 35);
    await page.waitForFunction(was => Module.screenText().split('\n')[34] !== was,
                               {timeout: patience_ms}, rate);
  }
  await page.keyboard.press('F3');
  await page.waitForFunction(() => Module.screenText().includes('HELP OPTIONS'),
                             {timeout: patience_ms});
  // At the help menu a wrong key beeps: 800 Hz for a quarter of a second.
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.tones.length > 0, {timeout: patience_ms});
  await page.keyboard.press('F12');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyL');
  await page.keyboard.up('Control');
  const prevented = await page.evaluate(() => window.keysPrevented);
  for (const key of ['F3', 'F4', 'F5', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Escape', 'q']) {
    assert.equal(prevented[key], true, `${key}: the browser's own action was not stopped`);
  }
  assert.equal(prevented.F12, false, "F12 is the browser's");
  assert.equal(prevented.l, false, "Control+L is the browser's");
  const tones = await page.evaluate(() => window.tones);
  assert.equal(await page.evaluate(() => Module.audioContext.state), 'running');
  assert.deepEqual(tones.map(t => [t.type, t.hz]), [['square', 800]]);
  assert.ok(Math.abs(tones[0].seconds - 0.25) < 1e-6, `a beep of ${tones[0].seconds} s`);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a calibration's tones sound one after another, the last two back to back", async () => {
  const {page, problems} = await openPage();
  await page.waitForFunction(() => Module.screenText().includes('hit any key'),
                             {timeout: patience_ms});
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Module.screenText().includes('Sample Rate Hz'),
                             {timeout: patience_ms});
  await page.keyboard.press('F2');
  // Each step ends with a key as well as with its button; the stick stays centred.
  for (const prompt of ['IN THE MIDDLE', 'ALL THE FORWARD', 'ALL THE WAY BACK', 'EXTREME LEFT',
                        'EXTREME RIGHT']) {
    await page.waitForFunction(p => Module.screenText().includes(p), {timeout: patience_ms},
                               prompt);
    await page.keyboard.press('Enter');
  }
  // The last step's 400 Hz and 100 Hz, then a warning beep for each axis (no range).
  await page.waitForFunction(() => window.tones.length >= 8, {timeout: patience_ms});
  const tones = await page.evaluate(() => window.tones);
  assert.deepEqual(tones.map(t => t.hz), [350, 350, 400, 350, 400, 100, 800, 800]);
  // The program queues each tone for the end of the one before (the last two and the
  // beeps back to back); the audio context's clock moves in whole buffers, so in its time
  // a start may come some milliseconds off, but never a tone's length.
  const slack_s = 0.02;
  const described = tones.map(t => `${t.hz} Hz at ${t.start.toFixed(4)} s`).join(', ');
  for (let i = 1; i < tones.length; ++i) {
    const endBefore = tones[i - 1].start + tones[i - 1].seconds;
    assert.ok(tones[i].start >= endBefore - slack_s,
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
  // Chromium's emulated ratio does not always send the resize event a browser's zoom
  // sends; the page is told as a zoom would tell it.
  const zoom = async ratio => {
    await page.setViewport({width: 320, height: 240, deviceScaleFactor: ratio});
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  };
  await expectPicture(page, 'title.png');
  await t.test('320 x 240: the title scaled to half', async () => {
    await page.setViewport({width: 320, height: 240});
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
    await page.setViewport({width: 480, height: 360});
    await page.keyboard.press('Enter');
    await expectPicture(page, 'monitor-rest-480x360.png', [rateAt(480)]);
    await shoot('monitor-rest-480x360');
    await page.evaluate(() => { window.fakePad.axes = [0.25, -0.5, 0, 0]; });
    await expectPicture(page, 'monitor-moved-480x360.png', [rateAt(480)]);
    await shoot('monitor-moved-480x360');
    await page.setViewport({width: 320, height: 240});
    await expectPicture(page, 'monitor-moved-320x240.png', [rateAt(320)]);
    await shoot('monitor-moved-320x240');
    await page.setViewport({width: 800, height: 640});
    await expectPicture(page, 'monitor-moved.png', [rateValue]);
  });
  assert.deepEqual(problems, []);
  await page.close();
});
