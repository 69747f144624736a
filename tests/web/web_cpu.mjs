// Where the browser's processor time goes while the page plays a tape: the
// whole Chromium process tree's CPU a frame (as the end-to-end test counts
// it), split by process and thread, over several runs with their medians;
// then the same for a page that does nothing but present a 320x240 picture a
// frame at the game's rate from a worker, through shared memory as the game
// does (the browser's own floor), and for one that only hands the frames
// over without drawing them.
// Usage: node web_cpu.mjs BUILD_WEB TAPE SERVER_SCRIPT [RUNS]
// (web_test.sh puts this file beside its node_modules, in BUILD_WEB/node.)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { processTree, statCpuSeconds } from './proc_cpu.mjs';

const [webDir, tapePath, serverScript] = process.argv.slice(2, 5).map((a) => path.resolve(a));
const runs = Number(process.argv[5] || 3);
const frames = 2200;
const shots = '3,25,150,242,300,450,600,955,1000,1100,1795';
// Threads whose share is below this (ms a frame) are left out of the table.
const kShownShare = 0.01;

// Every thread of the tree under rootPid: its process's kind (browser,
// renderer, gpu-process ...) and name, and its CPU seconds so far. The total
// counts each process's own time, which keeps the threads that have ended.
function readTree(rootPid) {
  const threads = new Map();
  let total = 0;
  for (const { pid, cpu } of processTree(rootPid)) {
    total += cpu;
    let kind = 'browser';
    try { kind = (/--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8')) || [, kind])[1]; } catch {}
    let tasks = [];
    try { tasks = fs.readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const tid of tasks) {
      let stat;
      try { stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8'); } catch { continue; }
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      threads.set(`${pid}/${tid}`, { label: `${kind} ${pid}: ${name}`, cpu: statCpuSeconds(stat) });
    }
  }
  return { threads, total };
}

// Samples the tree until stop() while something runs: threads that end
// keep their last reading.
function watchTree(rootPid) {
  const start = readTree(rootPid);
  const last = new Map(start.threads);
  const timer = setInterval(() => { for (const [k, v] of readTree(rootPid).threads) last.set(k, v); }, 50);
  return () => {
    clearInterval(timer);
    const end = readTree(rootPid);
    for (const [k, v] of end.threads) last.set(k, v);
    const shares = [];
    for (const [k, v] of last) shares.push([v.label, v.cpu - (start.threads.get(k)?.cpu || 0)]);
    return { cpu: end.total - start.total, shares: shares.sort((a, b) => b[1] - a[1]) };
  };
}

function serve(dir) {
  const server = spawn('python3', [serverScript, dir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  process.on('exit', () => server.kill());
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const port = /127\.0\.0\.1:(\d+)/.exec(chunk.toString());
      if (port) resolve(`http://127.0.0.1:${port[1]}/`);
    });
    server.on('exit', () => reject(new Error('the server did not start')));
  });
}

function launch(profile) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
}

function printRun(label, seconds, used) {
  console.log(`${label}: ${(frames / seconds).toFixed(0)} frames/s, ${(used.cpu / frames * 1000).toFixed(2)} ms CPU a frame`);
  for (const [thread, cpu] of used.shares) {
    if (cpu / frames * 1000 >= kShownShare) console.log(`  ${(cpu / frames * 1000).toFixed(3)} ms  ${thread}`);
  }
}

async function playTape(url, tape, profile) {
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument((t) => { window.zumbatFiles = { '/tape/run.tape': t }; }, tape);
    const query = new URLSearchParams({
      ZUMBAT_REPLAY: '/tape/run.tape', ZUMBAT_SHOTS: shots, ZUMBAT_SHOT_DIR: '/tmp',
      ZUMBAT_MAX_FRAMES: String(frames), ZUMBAT_AUDIO_OUT: '/tmp/run.wav',
    });
    await page.goto(`${url}?${query}`);
    await page.waitForFunction(() => window.Module && Module.ready, { timeout: 120000 });
    const stop = watchTree(browser.process().pid);
    await page.click('#start');
    await page.waitForFunction(() => Module.exitCode !== undefined, { timeout: 600000, polling: 100 });
    const used = stop();
    const seconds = await page.evaluate(() => (performance.now() - Module.clickedAt) / 1000);
    return { seconds, used };
  } finally {
    await browser.close();
  }
}

// The floor page: a worker writes a picture a frame into one of three slots
// of shared memory at the given rate and counts it published; the page's
// thread, woken by the count, copies each into an ImageData and puts it on
// the canvas ('put'), or only counts it shown ('handover').
const floorPage = `<!doctype html><meta charset="utf-8"><canvas id="c" width="320" height="240"></canvas><script>
const q = new URLSearchParams(location.search), frames = Number(q.get('frames')), rate = Number(q.get('rate'));
const draw = q.get('mode') === 'put', pixels = 320 * 240;
const shared = new SharedArrayBuffer(8 + 3 * pixels * 4), count = new Int32Array(shared, 0, 2);
const slots = new Uint32Array(shared, 8), context = document.getElementById('c').getContext('2d', { alpha: false });
const image = new ImageData(320, 240), imagePixels = new Uint32Array(image.data.buffer);
window.play = () => new Promise((done) => {
  const started = performance.now();
  const worker = new Worker(URL.createObjectURL(new Blob([\`onmessage = (e) => {
    const [shared, frames, rate, pixels] = e.data, count = new Int32Array(shared, 0, 2), slots = new Uint32Array(shared, 8);
    const sleep = new Int32Array(new SharedArrayBuffer(4)), start = performance.now();
    for (let n = 0; n < frames; ++n) {
      while (n - Atomics.load(count, 1) >= 3) Atomics.wait(count, 1, Atomics.load(count, 1), 100);
      slots.fill(0xff000000 | Math.imul(n, 2654435761), (n % 3) * pixels, (n % 3 + 1) * pixels);
      Atomics.store(count, 0, n + 1);
      Atomics.notify(count, 0);
      const left = start + (n + 1) * 1000 / rate - performance.now();
      if (left > 0) Atomics.wait(sleep, 0, 0, left);
    }
    postMessage(0);
  };\`], { type: 'text/javascript' })));
  worker.onmessage = () => done((performance.now() - started) / 1000);
  worker.postMessage([shared, frames, rate, pixels]);
  (function show() {
    for (;;) {
      const published = Atomics.load(count, 0);
      for (let n = Atomics.load(count, 1); n < published; ++n) {
        if (draw) {
          imagePixels.set(slots.subarray((n % 3) * pixels, (n % 3 + 1) * pixels));
          context.putImageData(image, 0, 0);
        }
        Atomics.store(count, 1, n + 1);
        Atomics.notify(count, 1);
      }
      const wait = Atomics.waitAsync(count, 0, published);
      if (wait.async) return void wait.value.then(show);
    }
  })();
});
</script>`;

async function playFloor(url, mode, rate, profile) {
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.goto(`${url}?mode=${mode}&rate=${rate}&frames=${frames}`);
    const stop = watchTree(browser.process().pid);
    const seconds = await page.evaluate(() => play());
    return { seconds, used: stop() };
  } finally {
    await browser.close();
  }
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

function printMedians(label, results) {
  console.log(`${label}, median of ${results.length}: ${median(results.map((r) => frames / r.seconds)).toFixed(0)} frames/s, ` +
              `${median(results.map((r) => r.used.cpu / frames * 1000)).toFixed(2)} ms CPU a frame`);
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zumbat_webcpu_'));
  try {
    const tape = fs.readFileSync(tapePath, 'utf8');
    const url = await serve(webDir);
    const played = [];
    for (let run = 0; run < runs; ++run) {
      played.push(await playTape(url, tape, path.join(work, `page${run}`)));
      printRun(`the page, run ${run + 1}`, played[run].seconds, played[run].used);
    }
    const floorDir = path.join(work, 'floor');
    fs.mkdirSync(floorDir);
    fs.writeFileSync(path.join(floorDir, 'index.html'), floorPage);
    const floorUrl = await serve(floorDir);
    const rate = Math.round(median(played.map((r) => frames / r.seconds)));
    const floors = { put: [], handover: [] };
    for (let run = 0; run < runs; ++run) {
      for (const mode of Object.keys(floors)) {
        const result = await playFloor(floorUrl, mode, rate, path.join(work, `${mode}${run}`));
        floors[mode].push(result);
        printRun(`a page that only presents (${mode}) at ${rate} frames/s, run ${run + 1}`, result.seconds, result.used);
      }
    }
    printMedians('the page', played);
    for (const mode of Object.keys(floors)) printMedians(`a page that only presents (${mode})`, floors[mode]);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(0);
}

main().catch((e) => {
  console.log(e.stack || e);
  process.exit(1);
});
