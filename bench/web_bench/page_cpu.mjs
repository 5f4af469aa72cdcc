// The page in headless Chromium with a fake gamepad at rest: the CPU the browser uses
// while the program waits at its title and while the monitor runs, as a share of one
// core (all the browser's processes, and its page's renderer alone), and the sample rates
// the monitor shows (their harmonic mean). Prints one JSON object.
//   node page_cpu.mjs PAGE-FOLDER [SECONDS]
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(path.resolve('tests/web/package.json'));
const puppeteer = require('puppeteer-core');

const folder = path.resolve(process.argv[2] || 'build/web');
const seconds = Number(process.argv[3] || 10);
const tick = 100;  // clock ticks a second of /proc/PID/stat (USER_HZ)

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.svg': 'image/svg+xml'};
const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://localhost').pathname;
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
function cpuTicks(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return Number(fields[11]) + Number(fields[12]);  // utime + stime
  } catch {
    return 0;
  }
}
const isRenderer = pid => {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer');
  } catch {
    return false;
  }
};
async function cpuShare(duration_s) {
  const pids = processes(browser.process().pid);
  const before = pids.map(cpuTicks);
  const start = process.hrtime.bigint();
  await new Promise(resolve => setTimeout(resolve, duration_s * 1000));
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  const used = pids.map((pid, i) => (cpuTicks(pid) - before[i]) / tick);
  const share = list => Math.round(1000 * list.reduce((a, b) => a + b, 0) / wall) / 10;
  return {all_percent: share(used), renderer_percent: share(used.filter((_, i) => isRenderer(pids[i])))};
}

const page = await browser.newPage();
await page.setViewport({width: 1024, height: 800});
await page.evaluateOnNewDocument(() => {
  const button = () => ({pressed: false, value: 0, touched: false});
  const pad = {id: 'Fake pad (bench)', index: 0, connected: true, mapping: 'standard',
               timestamp: 0, axes: [0, 0], buttons: [button(), button()]};
  navigator.getGamepads = () => [pad, null, null, null];
});
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForFunction(() => Module.screenText().includes('hit any key'));
await new Promise(resolve => setTimeout(resolve, 1000));
const title = await cpuShare(seconds);
await page.keyboard.press('Enter');
await page.waitForFunction(() => Module.screenText().includes('Sample Rate Hz : '));
await new Promise(resolve => setTimeout(resolve, 1000));
const monitor = await cpuShare(seconds);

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
  seconds, title_wait: title, monitor_at_rest: monitor,
  monitor_rate_mean: Math.round(mean * 10) / 10, monitor_rate_readings: rates.length,
  clock_at_start_s: clockAtStart,
}));
await browser.close();
server.close();
fs.rmSync(userDataDir, {recursive: true, force: true});
