// The page on a host that sends no isolation headers (Python's plain static
// server over a copy of the page): it reloads itself once to be isolated
// through its service worker and plays the tape, its frames the native
// ones; the browser finds it installable; with the server gone and the
// browser offline it starts and plays again; and a new build's worker takes
// over the next visit before the game starts (the page reloads into it),
// keeping only its own cache and
// leaving the saves in IndexedDB as they were.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const kFrames = 300;
const kReady = 180000;

// Serves dir on 127.0.0.1 (port 0: any free one); resolves with the port.
function serve(dir, port) {
  const server = spawn('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  process.on('exit', () => server.kill());
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /port (\d+)/.exec(chunk.toString());
      if (found) resolve({ server, port: Number(found[1]) });
    });
    server.on('exit', () => reject(new Error('the plain server did not start')));
  });
}

const stop = (server) => new Promise((resolve) => {
  server.once('exit', resolve);
  server.kill();
});

// The page's files, as its service worker lists them, and the worker.
export function pageFiles(webDir) {
  const worker = fs.readFileSync(path.join(webDir, 'service_worker.js'), 'utf8');
  return [...JSON.parse(/var kFiles = (\[.*\]);/.exec(worker)[1].replaceAll("'", '"')), 'service_worker.js'];
}

function copyPage(webDir, dir) {
  for (const file of pageFiles(webDir)) {
    fs.mkdirSync(path.dirname(path.join(dir, file)), { recursive: true });
    fs.copyFileSync(path.join(webDir, file), path.join(dir, file));
  }
}

const ready = (page) => page.waitForFunction(() => window.Module && Module.ready, { timeout: kReady, polling: 100 });

// Plays the tape from a loaded page to its end; the exit code.
async function playTape(page) {
  await page.click('#start');
  await page.waitForFunction(() => Module.exitCode !== undefined, { timeout: kReady, polling: 100 });
  return page.evaluate(() => Module.exitCode);
}

export async function playOnAnyHost(browser, webDir, work, nativeDir, shots, tape, kit) {
  const { check, installProbes, readFile, checkShots, speak } = kit;
  const dir = path.join(work, 'host');
  copyPage(webDir, dir);
  let { server, port } = await serve(dir, 0);
  const url = `http://127.0.0.1:${port}/`;
  // The browser's own profile, not a private one: installability is
  // checked only there.
  const page = await browser.newPage();
  try {
    kit.watchErrors(page);
    await speak(page);
    await page.evaluateOnNewDocument(installProbes, tape);
    const query = new URLSearchParams({
      ZUMBAT_REPLAY: '/tape/run.tape', ZUMBAT_MAX_FRAMES: String(kFrames),
      ZUMBAT_SHOTS: shots.join(','), ZUMBAT_SHOT_DIR: '/tmp',
    });
    await page.goto(`${url}?${query}`);
    await ready(page);
    const first = await page.evaluate(() => ({
      isolated: crossOriginIsolated, load: performance.getEntriesByType('navigation')[0].type,
    }));
    check('on a plain static host the page isolates itself with one reload',
          first.isolated && first.load === 'reload', JSON.stringify(first));
    check('on a plain static host the game plays', await playTape(page) === 0);
    await checkShots(page, shots, nativeDir, 'on a plain static host, frame');

    const client = await page.createCDPSession();
    const { installabilityErrors: errors } = await client.send('Page.getInstallabilityErrors');
    check('the browser finds the page installable', errors.length === 0, JSON.stringify(errors));

    await stop(server);
    await page.setOfflineMode(true);
    await page.goto(`${url}?${query}`);
    await ready(page);
    check('offline after one visit the game starts and plays', await playTape(page) === 0);
    await checkShots(page, shots, nativeDir, 'offline, frame');

    // A new build: the same files under another build name.
    const saves = Buffer.from('the saves of the old build');
    await page.evaluate((bytes) => Module.FS.writeFile('/play/score.dat', Uint8Array.from(bytes)), [...saves]);
    await page.waitForFunction(() => !Module.savesBusy(), { timeout: 10000 });
    const workerFile = path.join(dir, 'service_worker.js');
    fs.writeFileSync(workerFile, fs.readFileSync(workerFile, 'utf8').replace(/var kBuild = '\w+';/, "var kBuild = 'next';"));
    ({ server } = await serve(dir, port));
    await page.setOfflineMode(false);
    await page.goto(url);
    await page.waitForFunction(
      () => window.Module && Module.ready && performance.getEntriesByType('navigation')[0].type === 'reload' &&
        caches.keys().then((names) => names.join() === 'zumbat-next'),
      { timeout: kReady, polling: 200 });
    const kept = await readFile(page, '/play/score.dat');
    check('a new build replaces the cache whole and the saves stay', kept && Buffer.compare(kept, saves) === 0,
          kept ? `score.dat holds ${JSON.stringify(kept.toString())}` : 'no score.dat');
  } finally {
    await page.close();
    server.kill();
  }
}
