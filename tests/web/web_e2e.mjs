// The browser build played from a tape in headless Chromium, against the
// native build on the same tape: the saved back buffers are byte-identical,
// the mixer's frame-clocked output is the native one, the ranking entry the
// run made is there after a reload, a replay at the recording's pace sounds
// the title music and the decide sound through Web Audio at the frames where
// the native run has them, a standard gamepad reaches the game laid out as
// SDL's game controllers are, a page whose language is English shows the
// English texts, a phone's touches on the on-screen buttons play a whole
// run (touch_play.mjs), the page works from a plain static host and offline
// and is installable (any_host.mjs), the page's download stays small, a
// GameLib program's page of the mouse and streamed music behaves as the
// program does natively (mouse_music.mjs; its page in BUILD_WEB/mouse_music,
// its native program MOUSE_PROGRAM, its music archive in MOUSE_PACK), no page
// raises an error, and the figures of both runs are printed.
// Usage: node web_e2e.mjs BUILD_WEB NATIVE_BINARY DATA_ARCHIVE TAPE SERVER_SCRIPT SOUND_FOLDER
//          MOUSE_PROGRAM MOUSE_PACK
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { pageFiles, playOnAnyHost } from './any_host.mjs';
import { expectedPad, installFakePad, padConnectFrame, padFrames, padSchedule, tapePads } from './fake_pad.mjs';
import { playMouseAndMusic } from './mouse_music.mjs';
import { treeCpuSeconds } from './proc_cpu.mjs';
import { findStarts, kWorkRate, opening, readWav, toWorkRate } from './sound_match.mjs';
import { playByTouch } from './touch_play.mjs';

const [webDir, nativeBinary, archive, tapePath, serverScript, soundDir, mouseProgram, mousePack] =
  process.argv.slice(2).map((a) => path.resolve(a));
// The frames the native end-to-end tests look at in the full run.
const shotFrames = [3, 25, 150, 242, 300, 450, 600, 955, 1000, 1100, 1795];
const maxFrames = 2200;
// The sounds listened for in the paced replay, and its length in frames.
const heardSounds = [['the title music', 'dada.wav'], ['the decide sound', 'A1_17270.wav']];
const pacedFrames = 100;
// The pages' languages: Japanese as the native runs' texts are, but for the
// English page, which is played to the results of the full run.
const japanese = ['ja-JP', 'ja'];
const resultsFrame = 1100;
// The most the page's files may weigh, compressed as a server sends them.
const maxDownload = 5 * 1024 * 1024;
const results = [];

function check(name, ok, detail) {
  results.push(ok);
  console.log(`${ok ? 'PASS' : 'FAIL'}: ${name}${ok || !detail ? '' : '\n  ' + detail}`);
}

// A page's uncaught errors (a trap in the program's code among them) are
// printed as they come and fail the run at its end.
const pageErrors = [];
function watchErrors(page) {
  page.on('pageerror', (e) => {
    pageErrors.push(e.message);
    console.log('page error:', e.message);
  });
}

// The native build replays a tape in dir with the switches given and no
// locale (its texts Japanese, as they are in a page whose language is
// Japanese); its time on the clock and in the processor.
function runNative(dir, tape, switches, args = []) {
  fs.copyFileSync(archive, path.join(dir, 'zumbat.data'));
  const { LANGUAGE, LC_ALL, LC_MESSAGES, LANG, ...inherited } = process.env;
  const env = {
    ...inherited, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy', XDG_RUNTIME_DIR: dir,
    ZUMBAT_REPLAY: tape, ZUMBAT_SHOT_DIR: dir, ...switches,
  };
  const started = process.hrtime.bigint();
  const run = spawnSync('bash', ['-c', 'TIMEFORMAT="%U %S"; time "$0" "$@" >/dev/null 2>&1', nativeBinary, ...args],
                        { cwd: dir, env, encoding: 'utf8' });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  const [user, sys] = run.stderr.trim().split(/\s+/).map(Number);
  if (run.status !== 0) throw new Error(`the native replay failed: ${run.stderr}`);
  return { seconds, cpu: user + sys };
}

function startServer() {
  const server = spawn('python3', [serverScript, webDir, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  // However the test ends (a step that throws included), the server goes too.
  process.on('exit', () => server.kill());
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const port = /127\.0\.0\.1:(\d+)/.exec(chunk.toString());
      if (port) resolve({ server, url: `http://127.0.0.1:${port[1]}/` });
    });
    server.on('exit', () => reject(new Error('the server did not start')));
  });
}

// Installed in the page before its own scripts: counts the pictures the game
// puts on the canvas (one a frame) and taps what reaches the speakers. Every
// node connected to an AudioContext's destination goes through a recorder
// first, which keeps each block it passes on with the count of frames shown
// by then.
function installProbes(tape) {
  if (tape) window.zumbatFiles = { '/tape/run.tape': tape };
  const probe = window.zumbatProbe = { frames: 0, firstFrameAt: undefined, rate: 0, blocks: [], stamps: [] };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (probe.firstFrameAt === undefined) probe.firstFrameAt = performance.now();
    probe.frames++;
    return put.apply(this, args);
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (!(target instanceof AudioDestinationNode)) return connect.call(this, target, ...rest);
    const tap = this.context.createScriptProcessor(1024, 2, 2);
    probe.rate = this.context.sampleRate;
    tap.onaudioprocess = (event) => {
      const input = event.inputBuffer;
      const mono = new Float32Array(input.length);
      for (let c = 0; c < input.numberOfChannels; ++c) {
        const samples = input.getChannelData(c);
        event.outputBuffer.copyToChannel(samples, c);
        for (let i = 0; i < mono.length; ++i) mono[i] += samples[i] / input.numberOfChannels;
      }
      probe.blocks.push(mono);
      probe.stamps.push(probe.frames);
    };
    connect.call(this, tap);
    return connect.call(tap, target, ...rest);
  };
}

// The page's languages from now on, as a browser set to them reports them
// (navigator.languages, and the Accept-Language it sends).
async function speak(page, languages) {
  const session = await page.createCDPSession();
  await session.send('Emulation.setUserAgentOverride', {
    userAgent: await page.browser().userAgent(), acceptLanguage: languages.join(','),
  });
}

// Opens the page, clicks the start overlay and waits for the game's end.
async function play(page, url, timeoutMs) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.ready, { timeout: 120000 });
  const readyAt = await page.evaluate(() => performance.now());
  await page.click('#start');
  await page.waitForFunction(() => Module.exitCode !== undefined, { timeout: timeoutMs, polling: 100 });
  return page.evaluate((ready) => ({
    ready, clicked: Module.clickedAt, firstFrame: zumbatProbe.firstFrameAt, exitCode: Module.exitCode,
    ended: performance.now(),
  }), readyAt);
}

const readFile = (page, file) =>
  page.evaluate((f) => {
    try { return Array.from(Module.FS.readFile(f)); } catch { return null; }
  }, file).then((bytes) => bytes && Buffer.from(bytes));

const equal = (a, b) => a !== null && b !== null && Buffer.compare(a, b) === 0;

// The page saved each of the frames in /tmp as the native run did in its
// folder, byte for byte; the page's are kept beside the native ones.
async function checkShots(page, frames, nativeDir, label) {
  for (const frame of frames) {
    const mine = await readFile(page, `/tmp/frame_${frame}.png`);
    const theirs = fs.readFileSync(path.join(nativeDir, `frame_${frame}.png`));
    if (mine) fs.writeFileSync(path.join(nativeDir, `web_frame_${frame}.png`), mine);
    check(`${label} ${frame} is the native one byte for byte`, equal(mine, theirs),
          mine ? `${mine.length} bytes against ${theirs.length}, kept in ${nativeDir}` : 'no frame saved');
  }
}

const pageQuery = (switches) => new URLSearchParams({ ZUMBAT_REPLAY: '/tape/run.tape', ...switches });

// The tape replayed at its own pace in a fresh browser profile, with the sound
// on the page's speakers: what the tap heard, and the frames shown.
async function listen(browser, url, tape) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    watchErrors(page);
    await page.evaluateOnNewDocument(installProbes, tape);
    const query = pageQuery({ ZUMBAT_PACED: '1', ZUMBAT_MAX_FRAMES: String(pacedFrames) });
    const run = await play(page, `${url}?${query}`, 120000);
    check('the page plays the tape at its pace to the end', run.exitCode === 0, `exit code ${run.exitCode}`);
    return await page.evaluate(() => {
      const probe = zumbatProbe;
      const samples = [];
      const blockStamps = [];
      probe.blocks.forEach((block, i) => {
        samples.push(...block);
        blockStamps.push(probe.stamps[i]);
      });
      return { rate: probe.rate, frames: probe.frames, blockLength: probe.blocks[0]?.length || 1,
               samples, blockStamps };
    });
  } finally {
    await context.close();
  }
}

// Each sound is heard in the page where the native run starts it, a few frames
// late at most (the blocks the browser's audio passes on).
function checkHeard(nativeWav, heard) {
  // One picture a frame, and one more at most (the window's first showing).
  check('the page shows one picture a frame', heard.frames - pacedFrames >= 0 && heard.frames - pacedFrames <= 1,
        `${heard.frames} pictures for ${pacedFrames} frames`);
  const native = readWav(nativeWav);
  const nativeWork = toWorkRate(native.samples.subarray(0, (pacedFrames - 10) * native.rate / 60), native.rate);
  const webWork = toWorkRate(Float32Array.from(heard.samples), heard.rate);
  const perFrame = kWorkRate / 60;
  const nativeFrame = (at) => Math.floor(at / perFrame) + 1;
  const webFrame = (at) => heard.blockStamps[Math.floor(at * heard.rate / kWorkRate / heard.blockLength)];
  for (const [label, file] of heardSounds) {
    const sound = readWav(fs.readFileSync(path.join(soundDir, file)));
    const open = opening(toWorkRate(sound.samples, sound.rate));
    const want = findStarts(nativeWork, open, 0.65).map((s) => nativeFrame(s.at));
    const got = findStarts(webWork, open, 0.65).map((s) => webFrame(s.at));
    check(`${label} is heard through Web Audio where the native run starts it (frames ${want})`,
          want.length > 0 && want.every((f) => got.some((g) => g >= f - 2 && g <= f + 6)),
          `heard at frames ${got.length ? got : 'none'}`);
  }
}

// A page whose language is English shows the game's texts in English: its
// results are those of the native build with --lang=en, byte for byte, and
// not the Japanese ones.
async function playInEnglish(browser, url, work, tape, japaneseDir) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    watchErrors(page);
    await speak(page, ['en-GB', 'en']);
    await page.evaluateOnNewDocument(installProbes, tape);
    const switches = { ZUMBAT_SHOTS: String(resultsFrame), ZUMBAT_MAX_FRAMES: String(resultsFrame + 1) };
    const run = await play(page, `${url}?${pageQuery({ ...switches, ZUMBAT_SHOT_DIR: '/tmp' })}`, 300000);
    check('the English page plays the tape to the end', run.exitCode === 0, `exit code ${run.exitCode}`);
    const dir = path.join(work, 'english');
    fs.mkdirSync(dir);
    runNative(dir, tapePath, switches, ['--lang=en']);
    await checkShots(page, [resultsFrame], dir, 'in English, frame');
    const english = fs.readFileSync(path.join(dir, `frame_${resultsFrame}.png`));
    check('the English results are not the Japanese ones',
          !equal(english, fs.readFileSync(path.join(japaneseDir, `frame_${resultsFrame}.png`))));
  } finally {
    await context.close();
  }
}

// Frames of the pad run whose pictures are compared with the native replay.
const padShots = [15, 45, 135, padFrames];

// A played run (no tape) with the fake pad, recording what the game read: each
// step of the schedule reaches the game as SDL's controller layout says, in
// order, and the native replay of the recording shows the same pictures.
async function playWithPad(browser, url, work) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    watchErrors(page);
    await speak(page, japanese);
    await page.evaluateOnNewDocument(installProbes, null);
    await page.evaluateOnNewDocument(installFakePad, padSchedule, padConnectFrame);
    const query = new URLSearchParams({
      ZUMBAT_RECORD: '/tmp/pad.tape', ZUMBAT_MAX_FRAMES: String(padFrames),
      ZUMBAT_SHOTS: padShots.join(','), ZUMBAT_SHOT_DIR: '/tmp',
    });
    const run = await play(page, `${url}?${query}`, 120000);
    check('the page plays with a gamepad to the end', run.exitCode === 0, `exit code ${run.exitCode}`);
    const tape = await readFile(page, '/tmp/pad.tape');
    if (!tape) return check('the page records the pad', false, 'no tape written');
    checkPadSteps(tapePads(tape.toString()));

    const dir = path.join(work, 'pad');
    fs.mkdirSync(dir);
    fs.writeFileSync(path.join(dir, 'pad.tape'), tape);
    runNative(dir, path.join(dir, 'pad.tape'), {
      ZUMBAT_SHOTS: padShots.join(','), ZUMBAT_MAX_FRAMES: String(padFrames),
    });
    await checkShots(page, padShots, dir, 'with the pad, frame');
  } finally {
    await context.close();
  }
}

// The runs of one pad state in the recording, in order, are the schedule's
// steps (idle between them), each seen from its first frame or at most two
// later: the page's thread puts the game's pictures on the canvas, by which
// the pad counts frames, a little after the game has published them.
function checkPadSteps(pads) {
  const runs = [];
  for (const [frame, pad] of [...pads].sort((a, b) => a[0] - b[0])) {
    if (runs.length && runs[runs.length - 1].pad === pad) continue;
    runs.push({ frame, pad });
  }
  const seen = runs.filter((r) => r.pad !== '0,0,0');
  const want = padSchedule.map((step) => ({ frame: step[0], pad: expectedPad(step) }));
  const show = (list) => list.map((r) => `${r.frame}:${r.pad}`).join(' ');
  check('the game reads the pad as SDL lays out a standard controller',
        seen.length === want.length &&
        want.every((w, i) => seen[i].pad === w.pad && seen[i].frame >= w.frame && seen[i].frame <= w.frame + 2),
        `want ${show(want)}\n  read ${show(seen)}`);
}

// The full-run tape in the page: its frames, its sound and the ranking it
// leaves are the native run's. The run's times and CPU, and the native sound.
async function playFullRun(browser, url, tape, nativeDir) {
  const page = await browser.newPage();
  page.on('console', (m) => { if (process.env.WEB_E2E_VERBOSE) console.log('page:', m.text()); });
  await speak(page, japanese);
  watchErrors(page);
  await page.evaluateOnNewDocument(installProbes, tape);
  const query = pageQuery({
    ZUMBAT_SHOTS: shotFrames.join(','), ZUMBAT_SHOT_DIR: '/tmp',
    ZUMBAT_MAX_FRAMES: String(maxFrames), ZUMBAT_AUDIO_OUT: '/tmp/run.wav',
  });
  const cpuBefore = treeCpuSeconds(browser.process().pid);
  const web = await play(page, `${url}?${query}`, 600000);
  const cpuWeb = treeCpuSeconds(browser.process().pid) - cpuBefore;
  check('the page plays the tape to the end', web.exitCode === 0, `exit code ${web.exitCode}`);

  await checkShots(page, shotFrames, nativeDir, 'frame');
  const wav = await readFile(page, '/tmp/run.wav');
  const nativeWav = fs.readFileSync(path.join(nativeDir, 'run.wav'));
  check('the mixer in the page gives the native sound, frame for frame', equal(wav, nativeWav),
        wav ? `${wav.length} bytes against ${nativeWav.length}` : 'no sound written');

  await page.waitForFunction(() => !Module.savesBusy(), { timeout: 10000 });
  const nativeScores = fs.readFileSync(path.join(nativeDir, 'score.dat'));
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.ready, { timeout: 120000 });
  const kept = await readFile(page, '/play/score.dat');
  check('the ranking the run made is there after a reload', equal(kept, nativeScores),
        kept ? 'the kept ranking differs from the native run\'s' : 'no score.dat after the reload');
  return { web, cpuWeb, nativeWav };
}

// The page's files, each compressed on its own as a server would send it.
function checkDownload() {
  const bytes = pageFiles(webDir).reduce(
    (sum, file) => sum + zlib.gzipSync(fs.readFileSync(path.join(webDir, file)), { level: 9 }).length, 0);
  check(`the page downloads in under ${maxDownload / 1048576} MB compressed`, bytes < maxDownload, `${bytes} bytes`);
  return bytes;
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zumbat_web_'));
  const nativeDir = path.join(work, 'native');
  fs.mkdirSync(nativeDir);
  const native = runNative(nativeDir, tapePath, {
    ZUMBAT_SHOTS: shotFrames.join(','), ZUMBAT_MAX_FRAMES: String(maxFrames),
    ZUMBAT_AUDIO_OUT: path.join(nativeDir, 'run.wav'),
  });

  const { server, url } = await startServer();
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: path.join(work, 'profile'),
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  try {
    const tape = fs.readFileSync(tapePath, 'utf8');
    // WEB_E2E_ONLY=touch, =host or =mouse plays that part alone (while working on it).
    const only = process.env.WEB_E2E_ONLY;
    const run = only ? null : await playFullRun(browser, url, tape, nativeDir);
    if (!only) {
      checkHeard(run.nativeWav, await listen(browser, url, tape));
      await playWithPad(browser, url, work);
      await playInEnglish(browser, url, work, tape, nativeDir);
    }
    // Every page speaks Japanese, as the native runs' texts are.
    const kit = { check, watchErrors, installProbes, readFile, checkShots, runNative, speak: (page) => speak(page, japanese) };
    if (!only || only === 'touch') await playByTouch(browser, url, work, kit);
    if (!only || only === 'host') await playOnAnyHost(browser, webDir, work, nativeDir, [150, 242], tape, kit);
    if (!only || only === 'mouse') await playMouseAndMusic(browser, `${url}mouse_music/`, work, mouseProgram, mousePack, kit);
    const download = checkDownload();
    check('no page raised an error', pageErrors.length === 0, pageErrors.join(' / '));

    if (run) {
      const { web, cpuWeb } = run;
      const webSeconds = (web.ended - web.clicked) / 1000;
      console.log(`figures: native ${(maxFrames / native.seconds).toFixed(0)} frames/s, ` +
                  `${(native.cpu / maxFrames * 1000).toFixed(2)} ms CPU a frame`);
      console.log(`figures: browser ${(maxFrames / webSeconds).toFixed(0)} frames/s, ` +
                  `${(cpuWeb / maxFrames * 1000).toFixed(2)} ms CPU a frame (the whole browser)`);
      console.log(`figures: page load to ready ${web.ready.toFixed(0)} ms, ` +
                  `click to first frame ${(web.firstFrame - web.clicked).toFixed(0)} ms`);
    }
    console.log(`figures: the page's download ${(download / 1048576).toFixed(2)} MB compressed`);
  } finally {
    await browser.close();
    server.kill();
  }
  const failed = results.filter((ok) => !ok).length;
  console.log(`web: ${results.length - failed} passed, ${failed} failed`);
  if (!failed && !process.env.WEB_E2E_KEEP) fs.rmSync(work, { recursive: true, force: true });
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(`web: 0 passed, 1 failed\n${e.stack || e}`);
  process.exit(1);
});
