// The page on a phone, in Chromium's touch emulation at 3 device pixels to a
// CSS pixel: the on-screen controls appear on the first touch, sit beside
// the picture in landscape and below it in portrait without covering it, at
// least 48 CSS pixels each with their accessible names; the picture keeps a
// whole number of device pixels to a game pixel; turning the phone lays the
// page out anew without a reload. Fingers on the buttons alone play a whole
// run, recorded: start, boosts, brake (with a tap of decide beside it), the
// results, the initials and the ranking; the native replay of the recording
// shows the same pictures and keeps the same ranking.
import fs from 'node:fs';
import path from 'node:path';

const kPortrait = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kLandscape = { ...kPortrait, width: 844, height: 390, isLandscape: true };
const kMinTarget = 48;
const kButtons = { decide: '#decide', brake: '#brake', up: '[data-key=up]', down: '[data-key=down]',
                   'full screen': '#fullscreen', mute: '#mute' };

// The run, by the frames the page has shown: [frame, what, button, frames
// held]. A tap holds its button that many frames from the frame the press
// reached the page (a slow machine may be late with it); a press holds it
// until its lift. The game waits on its title, menu and initials; the
// margins leave room for a slow machine. The phone is turned during the results.
const kSchedule = [
  [30, 'tap', 'decide', 4],      // the title
  [70, 'tap', 'decide', 4],      // the menu's START
  [230, 'tap', 'decide', 4],     // past the instructions
  ...Array.from({ length: 10 }, (_, i) => [500 + 10 * i, 'tap', 'decide', 4]),  // three boosts
  [610, 'press', 'brake'],       // brake to a stop
  [620, 'tap', 'decide', 6],     // and a tap beside it: no boost after braking
  [670, 'lift', 'brake'],
  [800, 'turn'],
  [1120, 'tap', 'down', 4],      // the initials: B
  [1145, 'tap', 'decide', 4],
  [1170, 'tap', 'up', 4],        // Z
  [1195, 'tap', 'decide', 4],
  [1220, 'tap', 'decide', 4],    // A, and the ranking is saved
];
const kFrames = 1400;
const kShots = Array.from({ length: 13 }, (_, i) => 100 * (i + 1));
const kInitials = 'BZA';

// A ranking every finished run enters at its top, so that the run types initials.
function seedRanking() {
  const bytes = Buffer.alloc(35);
  for (let row = 0; row < 5; ++row) {
    bytes.writeInt32LE(100000 * (row + 1), row * 7);
    bytes.write('AAA', row * 7 + 4, 'latin1');
  }
  return bytes;
}

// Fingers on the emulated touch screen, any number at once.
class Fingers {
  constructor(client) {
    this.client = client;
    this.down = new Map();
    this.next = 1;
  }
  points() { return [...this.down.entries()].map(([id, p]) => ({ id, x: p.x, y: p.y })); }
  async press(x, y) {
    const id = this.next++;
    this.down.set(id, { x, y });
    await this.client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
    return id;
  }
  // The protocol's touchEnd names the points that leave the screen.
  async lift(id) {
    const { x, y } = this.down.get(id);
    this.down.delete(id);
    await this.client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ id, x, y }] });
  }
}

const centre = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2];
});
const untilFrame = (page, frame) =>
  page.waitForFunction((f) => zumbatProbe.frames >= f, { timeout: 120000, polling: 10 }, frame);

// Where everything sits, as the page shows it.
function measure(page) {
  return page.evaluate((buttons) => {
    const rect = (e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; };
    return {
      picture: rect(document.getElementById('canvas')),
      how: { transform: document.getElementById('stage').style.transform, ratio: devicePixelRatio,
             canvas: [document.getElementById('canvas').width, document.getElementById('canvas').clientWidth] },
      viewport: { w: innerWidth, h: innerHeight },
      buttons: Object.entries(buttons).map(([name, selector]) => {
        const e = document.querySelector(selector);
        return { name, label: e.getAttribute('aria-label'), shown: e.checkVisibility(), ...rect(e) };
      }),
    };
  }, kButtons);
}

const overlap = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

async function checkLayout(page, label, work, check) {
  const m = await measure(page);
  fs.writeFileSync(path.join(work, `touch_${label}.png`), await page.screenshot());
  const { picture: p, viewport: v } = m;
  const devicePixels = p.w * kPortrait.deviceScaleFactor / 320;
  check(`in ${label}, the picture is crisp and centred`,
        Math.abs(devicePixels - Math.round(devicePixels)) < 1e-6 && devicePixels >= 3 &&
        Math.abs(p.x + p.w / 2 - v.w / 2) < 1,
        `picture at ${JSON.stringify(p)} in ${v.w}x${v.h} (${JSON.stringify(m.how)})`);
  const bad = m.buttons.filter((b) => !b.shown || b.label !== b.name || b.w < kMinTarget || b.h < kMinTarget ||
    overlap(b, p) || b.x < 0 || b.y < 0 || b.x + b.w > v.w || b.y + b.h > v.h);
  check(`in ${label}, every control is shown beside the picture, named, at least ${kMinTarget} pixels`,
        bad.length === 0, `picture ${JSON.stringify(p)}; wrong: ${JSON.stringify(bad)}`);
  const side = label === 'portrait' ? (b) => b.y >= p.y + p.h : (b) => b.x + b.w <= p.x || b.x >= p.x + p.w;
  check(`in ${label}, the controls are ${label === 'portrait' ? 'below' : 'at the sides of'} the picture`,
        m.buttons.every(side), JSON.stringify(m.buttons));
}

// Touches that would scroll, zoom or select on a document do nothing here.
async function checkNoGestures(page, fingers, check) {
  const [x, y] = await centre(page, '#canvas');
  for (let i = 0; i < 2; ++i) await fingers.lift(await fingers.press(x, y));
  const id = await fingers.press(x, y);
  for (let step = 1; step <= 5; ++step) {
    fingers.down.set(id, { x, y: y + 40 * step });
    await fingers.client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers.points() });
  }
  await fingers.lift(id);
  const state = await page.evaluate(() => ({
    scale: visualViewport.scale, scrolled: scrollX + scrollY + document.body.scrollTop,
    selected: String(getSelection()),
  }));
  check('a double tap and a swipe neither zoom, scroll nor select', state.scale === 1 && state.scrolled === 0 &&
        state.selected === '', JSON.stringify(state));
}

export async function playByTouch(browser, url, work, kit) {
  const { check, installProbes, readFile, checkShots, runNative, speak } = kit;
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    kit.watchErrors(page);
    await speak(page);
    await page.setViewport(kPortrait);
    await page.evaluateOnNewDocument(installProbes, null);
    const query = new URLSearchParams({
      ZUMBAT_RECORD: '/tmp/touch.tape', ZUMBAT_MAX_FRAMES: String(kFrames),
      ZUMBAT_SHOTS: kShots.join(','), ZUMBAT_SHOT_DIR: '/tmp',
    });
    await page.goto(`${url}?${query}`);
    await page.waitForFunction(() => window.Module && Module.ready, { timeout: 120000 });
    const seed = seedRanking();
    await page.evaluate((bytes) => Module.FS.writeFile('/play/score.dat', Uint8Array.from(bytes)), [...seed]);
    const hidden = await page.$eval('#pad', (e) => getComputedStyle(e).display === 'none');

    const fingers = new Fingers(await page.createCDPSession());
    const [sx, sy] = await centre(page, '#start');
    await fingers.lift(await fingers.press(sx, sy));
    await page.waitForFunction(() => Module.started, { timeout: 10000 }).catch(() => {});
    const shown = await page.$eval('#pad', (e) => getComputedStyle(e).display !== 'none');
    check('the controls appear on the first touch, not before', hidden && shown, `hidden ${hidden}, shown ${shown}`);
    check('a tap starts the game', await page.evaluate(() => !!Module.started));
    await untilFrame(page, 5);  // the game's window and its first pictures are there
    await checkLayout(page, 'portrait', work, check);

    const held = {};
    for (const [frame, what, button, frames] of kSchedule) {
      await untilFrame(page, frame);
      if (what === 'turn') {
        await page.evaluate(() => { window.zumbatSamePage = true; });
        await page.setViewport(kLandscape);
        await page.waitForFunction(() => document.getElementById('pad-left').getBoundingClientRect().height > 300);
        await page.evaluate(() => new Promise((settled) => requestAnimationFrame(() => requestAnimationFrame(settled))));
        check('turning the phone lays the page out anew, without a reload',
              await page.evaluate(() => window.zumbatSamePage === true));
        await checkLayout(page, 'landscape', work, check);
      } else if (what === 'lift') {
        await fingers.lift(held[button]);
      } else {
        held[button] = await fingers.press(...await centre(page, kButtons[button]));
        if (what === 'press') {
          check('a held button shows it is held', await page.$eval(kButtons[button], (e) => e.classList.contains('pressed')));
        } else {
          await untilFrame(page, await page.evaluate(() => zumbatProbe.frames) + frames);
          await fingers.lift(held[button]);
        }
      }
    }
    await checkNoGestures(page, fingers, check);
    await page.waitForFunction(() => Module.exitCode !== undefined, { timeout: 300000, polling: 100 });
    check('the page plays by touch to the end', await page.evaluate(() => Module.exitCode === 0));

    const tape = await readFile(page, '/tmp/touch.tape');
    if (!tape) return check('the page records the touch run', false, 'no tape written');
    check('the brake and decide are held at once in some frame',
          /\bk=(2c,cb|cb,2c)\b/.test(tape.toString()), tape.toString());
    await page.waitForFunction(() => !Module.savesBusy(), { timeout: 10000 });
    const ranking = await readFile(page, '/play/score.dat');
    check(`the run enters the ranking with the initials ${kInitials}`,
          ranking && ranking.toString('latin1', 4, 7) === kInitials,
          ranking ? `row 1 is ${ranking.toString('latin1', 4, 7)}` : 'no score.dat');

    const dir = path.join(work, 'touch');
    fs.mkdirSync(dir);
    fs.writeFileSync(path.join(dir, 'touch.tape'), tape);
    fs.writeFileSync(path.join(dir, 'score.dat'), seed);
    runNative(dir, path.join(dir, 'touch.tape'), {
      ZUMBAT_SHOTS: kShots.join(','), ZUMBAT_MAX_FRAMES: String(kFrames),
    });
    await checkShots(page, kShots, dir, 'by touch, frame');
    const nativeRanking = fs.readFileSync(path.join(dir, 'score.dat'));
    check('the native replay keeps the same ranking', ranking && Buffer.compare(ranking, nativeRanking) === 0);
  } finally {
    await context.close();
  }
}
