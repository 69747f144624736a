// A GameLib program of the mouse and streamed music (mouse_music.cpp) in a
// test page of its own, laid out by the game page's script at a scale that
// takes the canvas past its size (the picture 320 x 240, the canvas 640 x 480
// at window scale 2, shown 960 x 720). Clicks of each button and turns of the
// wheel at known picture pixels, the corners among them, reach the program
// at those pixels, each press and release seen once, the wheel's steps with
// their sign. The Ogg Vorbis music it streams from an archive is heard
// through Web Audio at its pitch, then the WAVE music the middle button
// plays in its place at its own, and silence once the right button stopped
// it. The tape the page recorded meanwhile, replayed in the page and
// natively, prints the same lines and gives the same pictures byte for byte,
// and the same mixed sound: byte for byte from the WAVE music on, and within
// the last bit of a sample before (the page's Vorbis decoder is built by
// another compiler than the desktop's and rounds a few samples apart).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { readWav } from './sound_match.mjs';

// A window of this size shows the 320 x 240 picture at 3 CSS pixels to one.
const kViewport = { width: 1000, height: 780 };
const kPictureScale = 3;
const kLeft = 1, kRight = 2, kMiddle = 4;
const kOggHz = 440, kWaveHz = 660;
const kReplayRate = 44100;  // GAMELIB_AUDIO_OUT's rate
const kTimeout = 30000;
const kSeenTimeout = 10000;  // for each step of the mouse

// What the player does, in order. A click holds its button until the
// program has seen it go down; a tap presses and lets go at once.
const kActions = [
  { what: 'click', button: 'left', x: 100, y: 50 },
  { what: 'tap', button: 'left', x: 0, y: 0 },
  { what: 'wheel', steps: 1, x: 200, y: 120 },
  { what: 'wheel', steps: -1, x: 200, y: 120 },
  { what: 'listen', hz: kOggHz },
  { what: 'click', button: 'middle', x: 319, y: 239 },  // plays the WAVE music
  { what: 'listen', hz: kWaveHz },
  { what: 'click', button: 'right', x: 250, y: 30 },  // stops the music
  { what: 'listen', hz: 0 },
];
const kMasks = { left: kLeft, right: kRight, middle: kMiddle };

// The program's lines: "mouse FRAME X Y held H pressed P released R wheel W",
// "play FRAME PATH RESULT" and "music FRAME N".
function parse(lines) {
  const mouse = [], music = [], plays = [];
  for (const line of lines) {
    const m = /^mouse (\d+) (-?\d+) (-?\d+) held (\d+) pressed (\d+) released (\d+) wheel (-?\d+)$/.exec(line);
    if (m) {
      const [frame, x, y, held, pressed, released, wheel] = m.slice(1).map(Number);
      mouse.push({ frame, x, y, held, pressed, released, wheel });
    }
    const n = /^music (\d+) (-?\d+)$/.exec(line);
    if (n) music.push({ frame: Number(n[1]), playing: Number(n[2]) });
    const p = /^play (\d+) (\S+) (-?\d+)$/.exec(line);
    if (p) plays.push({ frame: Number(p[1]), path: p[2], result: Number(p[3]) });
  }
  return { mouse, music, plays };
}

// The frames in which the program saw a button go down or up or the wheel
// turn, as the actions should give them: [x, y, pressed, released, wheel,
// held (where a click makes it certain)].
function expectedEvents() {
  const events = [];
  for (const a of kActions) {
    if (a.what === 'wheel') events.push([a.x, a.y, 0, 0, a.steps, 0]);
    if (a.what === 'click') events.push([a.x, a.y, kMasks[a.button], 0, 0, kMasks[a.button]], [a.x, a.y, 0, kMasks[a.button], 0, 0]);
    if (a.what === 'tap') events.push([a.x, a.y, kMasks[a.button], 0, 0, null], [a.x, a.y, 0, kMasks[a.button], 0, 0]);
  }
  return events;
}

const eventsOf = (mouse) => mouse.filter((m) => m.pressed || m.released || m.wheel);
const show = (e) => `${e[0]},${e[1]} pressed ${e[2]} released ${e[3]} wheel ${e[4]} held ${e[5]}`;

function checkEvents(check, mouse) {
  const want = expectedEvents();
  const got = eventsOf(mouse).map((m) => [m.x, m.y, m.pressed, m.released, m.wheel, m.held]);
  const same = got.length === want.length &&
    want.every((w, i) => w.every((v, j) => v === null || v === got[i][j]));
  check('the page\'s clicks and wheel reach the program at the picture pixels clicked, each edge once',
        same, `want ${want.map(show).join(' | ')}\n  got  ${got.map(show).join(' | ')}`);
}

// The page point of a picture pixel: the middle third of the pixel's three
// CSS pixels, from the canvas's place on the page.
async function pointOf(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top };
  });
  return { x: box.left + x * kPictureScale + 1, y: box.top + y * kPictureScale + 1 };
}

// Waits until the program has printed a line of the mouse since line `from`
// that passes `test` (of m); false when none came.
async function seen(page, from, test) {
  try {
    await page.waitForFunction((start, source) => {
      const match = new Function('m', `return ${source};`);
      return Module.lines.slice(start).some((line) => {
        const f = /^mouse \d+ (-?\d+) (-?\d+) held (\d+) pressed (\d+) released (\d+) wheel (-?\d+)$/.exec(line);
        return f && match({ x: +f[1], y: +f[2], held: +f[3], pressed: +f[4], released: +f[5], wheel: +f[6] });
      });
    }, { timeout: kSeenTimeout, polling: 20 }, from, test);
    return true;
  } catch {
    return false;
  }
}

const linesNow = (page) => page.evaluate(() => Module.lines.length);

// Does `a` where the pointer is, moved there first when it is elsewhere, each
// step once the program has seen the one before (where it saw it, the lines
// tell); false when the program saw nothing of a step.
async function act(page, a, pointer) {
  const at = await pointOf(page, a.x, a.y);
  if (pointer.x !== a.x || pointer.y !== a.y) {
    const from = await linesNow(page);
    await page.mouse.move(at.x, at.y);
    if (!await seen(page, from, 'true')) return false;
    Object.assign(pointer, { x: a.x, y: a.y });
  }
  const start = await linesNow(page);
  if (a.what === 'wheel') {
    await page.mouse.wheel({ deltaY: -100 * a.steps });
    return seen(page, start, 'm.wheel !== 0');
  }
  if (a.what === 'tap') {
    await page.mouse.click(at.x, at.y, { button: a.button });
    return seen(page, start, 'm.released !== 0');
  }
  await page.mouse.down({ button: a.button });
  const down = await seen(page, start, 'm.pressed !== 0');
  await page.mouse.up({ button: a.button });
  return down && seen(page, start, 'm.released !== 0');
}

// What the page's speakers were given over the last `seconds`: the loudness
// (root mean square), the loudest sample and the pitch (from the crossings
// of zero), and how long that was.
function heardLately(page, seconds) {
  return page.evaluate((span) => {
    const probe = zumbatProbe;
    const wanted = Math.floor(span * probe.rate);
    const blocks = [];
    let length = 0;
    for (let i = probe.blocks.length - 1; i >= 0 && length < wanted; --i) {
      blocks.unshift(probe.blocks[i]);
      length += probe.blocks[i].length;
    }
    // The pitch counts the time of sound alone: a late block of silence
    // from a busy machine does not lower it.
    let power = 0, peak = 0, crossings = 0, last = 0, sounding = 0;
    for (const block of blocks) {
      for (const v of block) {
        power += v * v;
        peak = Math.max(peak, Math.abs(v));
        if (v === 0) continue;
        ++sounding;
        if (last !== 0 && (v > 0) !== (last > 0)) ++crossings;
        last = v;
      }
    }
    return { seconds: length / probe.rate, rms: Math.sqrt(power / Math.max(length, 1)), peak,
             hz: crossings / 2 / Math.max(sounding / probe.rate, 1e-9) };
  }, seconds);
}

// Listens to the page's speakers for a while after what was done: the music
// at its pitch, loud enough; or, for no pitch, silence after the music
// stopped (by then what was on its way to the speakers has been heard).
async function listen(page, hz, check) {
  const silence = 'after StopMusic the page\'s speakers are given silence';
  const stopped = () => Module.lines.some((l) => /^music \d+ 0$/.test(l));
  if (!hz && !await page.waitForFunction(stopped, { timeout: kSeenTimeout }).then(() => true, () => false))
    return check(silence, false, 'the program\'s music did not stop');
  await new Promise((resolve) => setTimeout(resolve, hz ? 1000 : 1500));
  const heard = await heardLately(page, 0.8);
  const what = `${heard.seconds.toFixed(2)} s heard: loudness ${heard.rms.toFixed(4)}, ` +
    `${heard.hz.toFixed(1)} Hz, loudest sample ${heard.peak}`;
  if (hz) {
    check(`the streamed ${hz === kOggHz ? 'Ogg Vorbis' : 'WAVE'} music is heard through Web Audio at its pitch (${hz} Hz)`,
          heard.seconds >= 0.7 && heard.rms > 0.05 && Math.abs(heard.hz - hz) < hz * 0.03, what);
  } else {
    check(silence, heard.seconds >= 0.7 && heard.peak === 0, what);
  }
}

// Plays the program with the player's actions, recording its tape: the lines
// it printed, and the tape.
async function playLive(browser, url, kit) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    kit.watchErrors(page);
    await page.setViewport(kViewport);
    await page.evaluateOnNewDocument(kit.installProbes, null);
    await page.goto(`${url}?${new URLSearchParams({ GAMELIB_RECORD: '/tmp/mouse.tape' })}`);
    await page.waitForFunction(() => window.Module && Module.probeStart, { timeout: 120000 });
    await page.click('#start');
    await page.waitForFunction(() => Module.lines.some((l) => /^music \d+ 1$/.test(l)), { timeout: 120000 });
    const canvas = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { width: r.width, height: r.height };
    });
    kit.check('the test page shows the 320 x 240 picture at 3 CSS pixels to one',
              canvas.width === 320 * kPictureScale && canvas.height === 240 * kPictureScale,
              `the canvas shows ${canvas.width} x ${canvas.height}`);
    const pointer = {};
    for (const a of kActions) {
      if (a.what === 'listen') {
        await listen(page, a.hz, kit.check);
      } else if (!await act(page, a, pointer)) {
        kit.check(`the program sees the ${a.button || a.what} at ${a.x}, ${a.y}`, false,
                  `it printed ${(await page.evaluate(() => Module.lines)).slice(-4).join(' / ')}`);
      }
    }
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => Module.exitCode !== undefined, { timeout: kTimeout });
    const lines = await page.evaluate(() => Module.lines);
    kit.check('the test page\'s program ends on Escape', await page.evaluate(() => Module.exitCode) === 0,
              `exit code ${await page.evaluate(() => Module.exitCode)}: ${lines.join(' / ')}`);
    return { lines, tape: await kit.readFile(page, '/tmp/mouse.tape') };
  } finally {
    await context.close();
  }
}

// The tape replayed in the page with the switches given: its lines, and the
// files it wrote in /tmp.
async function replayInPage(browser, url, tape, switches, files, kit) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    kit.watchErrors(page);
    await page.setViewport(kViewport);
    await page.evaluateOnNewDocument((t) => { window.probeFiles = { '/tape/mouse.tape': t }; }, tape.toString());
    const query = new URLSearchParams({ GAMELIB_REPLAY: '/tape/mouse.tape', GAMELIB_SHOT_DIR: '/tmp', ...switches });
    await page.goto(`${url}?${query}`);
    await page.waitForFunction(() => window.Module && Module.probeStart, { timeout: 120000 });
    await page.click('#start');
    await page.waitForFunction(() => Module.exitCode !== undefined, { timeout: 120000 });
    const written = {};
    for (const file of files) written[file] = await kit.readFile(page, `/tmp/${file}`);
    return { exitCode: await page.evaluate(() => Module.exitCode), lines: await page.evaluate(() => Module.lines), written };
  } finally {
    await context.close();
  }
}

// The tape replayed by the native program in dir, beside the music archive.
function replayNatively(program, pack, dir, switches) {
  fs.copyFileSync(path.join(pack, 'music.GLA'), path.join(dir, 'music.GLA'));
  const env = {
    ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy', XDG_RUNTIME_DIR: dir,
    GAMELIB_REPLAY: path.join(dir, 'mouse.tape'), GAMELIB_SHOT_DIR: dir, ...switches,
  };
  const run = spawnSync(program, [], { cwd: dir, env, encoding: 'utf8', timeout: 120000 });
  if (run.status !== 0) throw new Error(`the native replay of the mouse tape failed (${run.status}): ${run.stderr}`);
  return run.stdout.split('\n').filter((line) => line);
}

// The mixed sound of a replay: loud until the frame the music stopped in,
// silent after it.
function checkMixed(check, wav, stopFrame) {
  const { rate, samples } = readWav(wav);
  const stopAt = Math.floor((stopFrame - 1) * rate / 60);
  let power = 0, after = 0;
  for (let i = 0; i < stopAt; ++i) power += samples[i] * samples[i];
  for (let i = stopAt + Math.ceil(rate / 60); i < samples.length; ++i) after = Math.max(after, Math.abs(samples[i]));
  const rms = Math.sqrt(power / Math.max(stopAt, 1));
  check('the replay\'s mixed sound holds the music until the frame that stopped it, and silence after',
        rate === kReplayRate && rms > 0.05 && after === 0 && samples.length > stopAt + rate / 2,
        `${rate} Hz, loudness ${rms.toFixed(4)} before frame ${stopFrame}, loudest sample after ${after}`);
}

// The page's mixed sound against the native one: the same header, and the
// same samples, each channel's alike from sample `exactFrom` (a frame of
// both channels) on, and at most 1 apart before. A 16-bit PCM file as the
// replay writes it.
function compareMixed(mine, theirs, exactFrom) {
  const data = theirs.indexOf('data', 12, 'latin1') + 8;
  if (!mine || mine.length !== theirs.length || data < 8 || Buffer.compare(mine.subarray(0, data), theirs.subarray(0, data)))
    return { same: false, detail: mine ? `${mine.length} bytes against ${theirs.length}` : 'not written' };
  let apart = 0, last = -1;
  for (let at = data; at + 2 <= theirs.length; at += 2) {
    const d = Math.abs(mine.readInt16LE(at) - theirs.readInt16LE(at));
    if (!d) continue;
    if (d > 1 || (at - data) / 4 >= exactFrom) return { same: false, detail: `sample ${(at - data) / 4} is ${d} apart` };
    ++apart;
    last = (at - data) >> 2;
  }
  return { same: true, detail: `${apart} samples 1 apart, the last at ${last}` };
}

export async function playMouseAndMusic(browser, url, work, program, pack, kit) {
  const { check } = kit;
  const live = await playLive(browser, url, kit);
  const { mouse, music, plays } = parse(live.lines);
  checkEvents(check, mouse);
  const pressed = (mask) => eventsOf(mouse).find((m) => m.pressed === mask);
  const middle = pressed(kMiddle), right = pressed(kRight);
  const stopped = music.find((m) => m.playing === 0);
  check('the program plays the Ogg Vorbis music from the archive, then the WAVE one in its place, until StopMusic',
        middle && right && plays.length === 2 &&
          plays[0].frame === 1 && plays[0].path === 'music\\tune.ogg' && plays[0].result === 0 &&
          plays[1].frame === middle.frame && plays[1].path === 'music\\tune.wav' && plays[1].result === 0 &&
          music.length === 2 && music[0].frame === 1 && music[0].playing === 1 &&
          stopped?.frame === right.frame,
        live.lines.filter((l) => !l.startsWith('mouse')).join(' / '));
  if (!live.tape) return check('the test page records its tape', false, 'no tape written');
  if (!middle || !stopped) return;

  // Pictures of the frames of every press and wheel step, and of the last one.
  const last = mouse[mouse.length - 1].frame;
  const shots = [...new Set([...eventsOf(mouse).filter((m) => m.pressed || m.wheel).map((m) => m.frame), last])];
  const switches = { GAMELIB_SHOTS: shots.join(','), GAMELIB_AUDIO_OUT: '/tmp/mouse.wav' };
  const web = await replayInPage(browser, url, live.tape, switches, [...shots.map((f) => `frame_${f}.png`), 'mouse.wav'], kit);
  const dir = path.join(work, 'mouse');
  fs.mkdirSync(dir);
  fs.writeFileSync(path.join(dir, 'mouse.tape'), live.tape);
  const native = replayNatively(program, pack, dir, { ...switches, GAMELIB_AUDIO_OUT: path.join(dir, 'mouse.wav') });
  const same = (a, b) => a.length === b.length && a.every((line, i) => line === b[i]);
  check('the mouse tape replayed, in the page and natively, prints what the page played',
        web.exitCode === 0 && same(web.lines, live.lines) && same(native, live.lines),
        `played:   ${live.lines.join(' / ')}\n  page:     ${web.lines.join(' / ')}\n  native:   ${native.join(' / ')}`);
  for (const frame of shots) {
    const file = `frame_${frame}.png`;
    const mine = web.written[file];
    const theirs = fs.readFileSync(path.join(dir, file));
    if (mine) fs.writeFileSync(path.join(dir, `web_${file}`), mine);
    check(`the mouse tape's frame ${frame} is the native one byte for byte`, mine && Buffer.compare(mine, theirs) === 0,
          mine ? `${mine.length} bytes against ${theirs.length}, kept in ${dir}` : 'not written');
  }
  const wav = fs.readFileSync(path.join(dir, 'mouse.wav'));
  if (web.written['mouse.wav']) fs.writeFileSync(path.join(dir, 'web_mouse.wav'), web.written['mouse.wav']);
  const mixed = compareMixed(web.written['mouse.wav'], wav, Math.floor(middle.frame * kReplayRate / 60));
  check('the mouse tape\'s mixed sound is the native one: byte for byte from the WAVE music on, within 1 before',
        mixed.same, `${mixed.detail}; kept in ${dir}`);
  console.log(`figures: the mouse tape's Ogg Vorbis music, ${mixed.detail}`);
  checkMixed(check, wav, stopped.frame);
}
