// The page in headless Chromium with a fake gamepad: the CPU the browser uses while the
// program waits at its title, while the monitor runs with the pad at rest and while the
// stick moves, each against a baseline page that redraws a 640 x 480 canvas every frame,
// and a page that puts the moving monitor's frames without the program, measured in turn in each of five rounds (their medians, and the median of each round's
// ratio); as a share of one core (all the browser's processes, and the page's renderer
// alone), with the animation frames each asked for a second; and the sample rates the
// monitor shows at rest (their harmonic mean). Prints one JSON object. Run it pinned to
// the same CPUs throughout (bench/web_bench/run does), so that the ratios compare.
//   node page_cpu.mjs PAGE-FOLDER [SECONDS] [--no-audio] [--frames-on-canvas]
// --no-audio takes the Web Audio API from the page (no audio context is ever made), to
// tell what the page's audio costs while it runs; --frames-on-canvas has the frames page
// draw on its canvas itself, not through an OffscreenCanvas, to tell what that saves.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(path.resolve('tests/web/package.json'));
const puppeteer = require('puppeteer-core');

const folder = path.resolve(process.argv[2] || 'build/web');
const seconds = Number(process.argv[3] || 10);
const noAudio = process.argv.includes('--no-audio');
const framesOnCanvas = process.argv.includes('--frames-on-canvas');
const tick = 100;  // clock ticks a second of /proc/PID/stat (USER_HZ)

const rounds = 5;

// A page of one 640 x 480 canvas "canvas", shown at the program's canvas's CSS size
// (?w=&h=) as the program's is, whose script draws it.
const canvasPage = (title, script) => `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>${title}</title><style>
html, body { margin: 0; height: 100%; background: #000; overflow: hidden; }
body { display: flex; align-items: center; justify-content: center; }
canvas { display: block; image-rendering: pixelated; }
</style></head><body><canvas id="c" width="640" height="480"></canvas><script>
const query = new URLSearchParams(location.search);
const canvas = document.getElementById('c');
canvas.style.width = query.get('w') + 'px';
canvas.style.height = query.get('h') + 'px';
const image = new ImageData(640, 480);
const pixels = new Uint32Array(image.data.buffer);
let n = 0;
${script}
requestAnimationFrame(frame);
</script></body></html>`;

// The baseline: every pixel of the canvas new in every animation frame.
const baselinePage = canvasPage('baseline', `
const context = canvas.getContext('2d', {alpha: false});
function frame() {
  ++n;
  for (let i = 0; i < pixels.length; ++i) pixels[i] = 0xFF000000 | (((i >> 3) + n) & 15) * 0x111111;
  context.putImageData(image, 0, 0);
  requestAnimationFrame(frame);
}`);

// The moving monitor's frames without the program: the regions the page put in each
// animation frame while the stick moved (taken from the first round), put again frame
// by frame, in turn, from a picture whose pixels all change, onto the canvas drawn as the
// page draws its own (an OffscreenCanvas where the browser has one; ?canvas: the canvas
// itself). What this costs is the browser's share of the moving monitor; the rest is the
// program's.
const framesPage = canvasPage('frames', `
const target = canvas.transferControlToOffscreen && !query.has('canvas')
  ? canvas.transferControlToOffscreen() : canvas;
const context = target.getContext('2d', {alpha: false});
function frame() {
  const regions = window.benchFrames[n++ % window.benchFrames.length];
  for (const [x, y, width, height] of regions) {
    for (let row = y; row < y + height; ++row) {
      pixels.fill(0xFF000000 | (n & 15) * 0x111111, row * 640 + x, row * 640 + x + width);
    }
    context.putImageData(image, 0, 0, x, y, width, height);
  }
  requestAnimationFrame(frame);
}`);

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.svg': 'image/svg+xml'};
const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://localhost').pathname;
  if (name === '/baseline.html') {
    return response.writeHead(200, {'Content-Type': 'text/html'}).end(baselinePage);
  }
  if (name === '/frames.html') {
    return response.writeHead(200, {'Content-Type': 'text/html'}).end(framesPage);
  }
  const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name));
  if (!file.startsWith(folder) || !fs.existsSync(file)) return response.writeHead(404).end();
  response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
  fs.createReadStream(file).pipe(response);
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));

const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'axisprobe-bench-'));
const args = ['--headless=new', '--disable-gpu', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--no-first-run',
              `--user-data-dir=${userDataDir}`];
if (process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                        args, userDataDir, pipe: true});

// The browser's processes: its own and all below it, with their command lines.
function processes(root) {
  const children = new Map();
  for (const pid of fs.readdirSync('/proc').filter(name => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(pid));
    } catch { /* gone */ }
  }
  const all = [];
  const walk = pid => { all.push(pid); (children.get(pid) || []).forEach(walk); };
  walk(root);
  return all;
}
// A process's CPU time so far in clock ticks, or null once it is gone.
function cpuTicks(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return Number(fields[11]) + Number(fields[12]);  // utime + stime
  } catch {
    return null;
  }
}
const isRenderer = pid => {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer');
  } catch {
    return false;
  }
};
// The browser's CPU over duration_s: the processes there at the start, less any that went
// away meanwhile (the audio service ends some time after the audio context rests, and
// what it had used would count against the rest), and all of any that came.
async function cpuShare(duration_s) {
  const before = new Map(processes(browser.process().pid).map(pid => [pid, cpuTicks(pid)]));
  const start = process.hrtime.bigint();
  await new Promise(resolve => setTimeout(resolve, duration_s * 1000));
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  const pids = processes(browser.process().pid);
  const used = pids.map(pid => {
    const now = cpuTicks(pid);
    return now === null ? 0 : (now - (before.get(pid) ?? 0)) / tick;
  });
  const share = list => Math.round(1000 * list.reduce((a, b) => a + b, 0) / wall) / 10;
  return {all_percent: share(used), renderer_percent: share(used.filter((_, i) => isRenderer(pids[i])))};
}

// The animation frames a page asked for since the last call, a second.
const framesAsked = async (page, since_s) => {
  const asked = await page.evaluate(() => {
    const n = window.benchFramesAsked;
    window.benchFramesAsked = 0;
    return n;
  });
  return Math.round(10 * asked / since_s) / 10;
};
async function measure(page, duration_s) {
  await framesAsked(page, 1);
  const share = await cpuShare(duration_s);
  return {...share, frames_a_second: await framesAsked(page, duration_s)};
}

// frames: the regions of each frame, for the frames page.
async function openPage(url, frames = null) {
  const page = await browser.newPage();
  await page.setViewport({width: 1024, height: 800});
  await page.evaluateOnNewDocument((withoutAudio, frames) => {
    if (frames) window.benchFrames = frames;
    const button = () => ({pressed: false, value: 0, touched: false});
    const pad = {id: 'Fake pad (bench)', index: 0, connected: true, mapping: 'standard',
                 timestamp: 0, axes: [0, 0], buttons: [button(), button()]};
    navigator.getGamepads = () => [pad, null, null, null];
    window.benchPad = pad;
    if (withoutAudio) {
      window.AudioContext = undefined;
      window.webkitAudioContext = undefined;
    }
    window.benchFramesAsked = 0;
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = callback => { ++window.benchFramesAsked; return ask(callback); };
  }, noAudio, frames);
  await page.goto(url);
  return page;
}
const settle = () => new Promise(resolve => setTimeout(resolve, 1000));

const base = `http://127.0.0.1:${server.address().port}/`;
const measured = [];
let movingFrames = null;
let page;
for (let round = 0; round < rounds; ++round) {
  page = await openPage(base);
  await page.waitForFunction(() => Module.screenText().includes('hit any key'));
  const shown = await page.$eval('#screen', canvas => [canvas.style.width, canvas.style.height]);
  await settle();
  const title = await measure(page, seconds);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Module.screenText().includes('Sample Rate Hz : '));
  await settle();
  const rest = await measure(page, seconds);
  // The stick swept round its range all the time, its reading new some sixty times a second.
  await page.evaluate(() => {
    window.benchMove = setInterval(() => {
      const t = performance.now() / 1000;
      window.benchPad.axes = [Math.sin(2.1 * t), Math.cos(1.3 * t)];
      ++window.benchPad.timestamp;
    }, 16);
  });
  await settle();
  if (!movingFrames) {
    // The regions of each frame, for the frames page.
    await page.evaluate(() => {
      window.benchRegions = [];
      const put = Module.page.putPicture;
      let frame = null;
      Module.page.putPicture = (heap, rgba, width, height, x, y, w, h) => {
        if (!frame) {
          frame = [];
          window.benchRegions.push(frame);
          Promise.resolve().then(() => { frame = null; });
        }
        frame.push([x, y, w, h]);
        put(heap, rgba, width, height, x, y, w, h);
      };
    });
  }
  const moving = await measure(page, seconds);
  if (!movingFrames) {
    movingFrames = await page.evaluate(() => window.benchRegions);
  }
  await page.evaluate(() => {
    clearInterval(window.benchMove);
    window.benchPad.axes = [0, 0];
  });
  await page.close();

  const size = `w=${parseFloat(shown[0])}&h=${parseFloat(shown[1])}`;
  const framesOnly = await openPage(`${base}frames.html?${size}${framesOnCanvas ? '&canvas' : ''}`,
                                    movingFrames);
  await settle();
  const frames = await measure(framesOnly, seconds);
  await framesOnly.close();

  const baselinePage = await openPage(`${base}baseline.html?${size}`);
  await settle();
  const baseline = await measure(baselinePage, seconds);
  await baselinePage.close();
  measured.push({baseline, title_wait: title, monitor_at_rest: rest, monitor_moving: moving,
                 moving_frames_alone: frames});
}
const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const medianOf = (key, field) => median(measured.map(r => r[key][field]));
const summary = key => ({all_percent: medianOf(key, 'all_percent'),
                         renderer_percent: medianOf(key, 'renderer_percent'),
                         frames_a_second: medianOf(key, 'frames_a_second')});
const ratio = key => Math.round(1000 * median(measured.map(r => r[key].all_percent /
                                                                r.baseline.all_percent))) / 1000;

// The monitor again, the pad at rest, for its rates alone.
page = await openPage(base);
await page.waitForFunction(() => Module.screenText().includes('hit any key'));
await page.keyboard.press('Enter');
await page.waitForFunction(() => Module.screenText().includes('Sample Rate Hz : '));
await settle();
// The rate read-out, read every 50 ms. Each reading stands for twenty passes, so each is
// shown about as long as the next: reading at even times weighs them alike.
const rates = [];
const clockAtStart = await page.evaluate(() => {
  const now = new Date();
  return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds();
});
const end = Date.now() + seconds * 1000;
while (Date.now() < end) {
  const line = await page.evaluate(() => Module.screenText().split('\n')[34]);
  rates.push(Number(line.split(':')[1].trim().replace('%', '')));
  await new Promise(resolve => setTimeout(resolve, 50));
}
// Each reading is 20 passes over their summed time, measured in hundredths of a second:
// the harmonic mean is the rate of their mean time, free of the readings' jitter.
const mean = rates.length / rates.reduce((a, b) => a + 1 / b, 0);

console.log(JSON.stringify({
  seconds, no_audio: noAudio, frames_on_canvas: framesOnCanvas, rounds: measured,
  baseline: summary('baseline'), title_wait: summary('title_wait'),
  monitor_at_rest: summary('monitor_at_rest'), monitor_moving: summary('monitor_moving'),
  moving_frames_alone: summary('moving_frames_alone'),
  moving_regions_a_frame: Math.round(10 * movingFrames.reduce((a, f) => a + f.length, 0) /
                                     movingFrames.length) / 10,
  ratios: {title_wait: ratio('title_wait'), monitor_at_rest: ratio('monitor_at_rest'),
           monitor_moving: ratio('monitor_moving'), moving_frames_alone: ratio('moving_frames_alone')},
  monitor_rate_mean: Math.round(mean * 10) / 10, monitor_rate_readings: rates.length,
  clock_at_start_s: clockAtStart,
}));
await browser.close();
server.close();
fs.rmSync(userDataDir, {recursive: true, force: true});
