// A pad for a browser that has none: a standard-layout gamepad that the
// page's Gamepad API reports once the game is under way (as a browser shows a
// pad only after the player touches it), its buttons and stick set by a
// schedule of frames, and what the game must read of each step as SDL's game
// controllers lay such a pad out (the pad columns of a recorded tape).

// The frame from which the pad is there.
export const padConnectFrame = 5;

// Holds: [first frame, last frame, standard buttons held, left stick x and y].
export const padSchedule = [
  [10, 13, [0], 0, 0],        // A: the title's decide
  [20, 23, [], -1, 1],        // the stick down and left: the menu's cursor down
  [30, 33, [12], 0, 0],       // d-pad up
  [40, 43, [13], 0, 0],       // d-pad down
  [50, 53, [], 1, -1],        // the stick up and right
  [60, 63, [14], 0, 0],       // d-pad left
  [70, 73, [15], 0, 0],       // d-pad right
  [80, 83, [8], 0, 0],        // back
  [90, 93, [9], 0, 0],        // start
  [100, 103, [10], 0, 0],     // left stick click
  [110, 113, [16], 0, 0],     // guide
  [120, 123, [4, 5, 6, 7], 0, 0],  // both shoulders and both triggers
  [130, 133, [1], 0, 0],      // B: the menu's START
  [140, 143, [11], 0, 0],     // right stick click
  [150, 153, [2], 0, 0],      // X
  [160, 163, [3], 0, 0],      // Y
];
export const padFrames = 200;

// The standard layout's buttons as SDL's controller reading hands them to the
// library: face buttons, shoulders, back, start, the stick clicks and guide
// become its buttons 0 to 10 in that order, the d-pad moves the stick axes to
// full scale, and the triggers are axes, no buttons.
const kControllerButton = { 0: 0, 1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 8: 6, 9: 7, 10: 8, 11: 9, 16: 10 };
const kDpad = { 12: [0, -1000], 13: [0, 1000], 14: [-1000, 0], 15: [1000, 0] };

// "x,y,buttons" as the tape writes a step of the schedule.
export function expectedPad([, , held, stickX, stickY]) {
  let x = stickX * 1000, y = stickY * 1000, buttons = 0;
  for (const b of held) {
    if (b in kControllerButton) buttons |= 1 << kControllerButton[b];
    if (b in kDpad) [x, y] = [kDpad[b][0] || x, kDpad[b][1] || y];
  }
  return `${x},${y},${buttons.toString(16)}`;
}

// The pad states of a recorded tape, frame by frame ("x,y,buttons").
export function tapePads(text) {
  const pads = new Map();
  for (const line of text.split('\n')) {
    const m = /^(\d+)(?:-(\d+))?\b.*\bp=(\S+)/.exec(line);
    if (!m) continue;
    for (let f = Number(m[1]); f <= Number(m[2] || m[1]); ++f) pads.set(f, m[3]);
  }
  return pads;
}

// Installed in the page before its own scripts. Until the connect frame the
// API lists no pad; then the pad is listed and announced with a
// gamepadconnected event. The pad object is the same on every call, as a
// browser's is, with the fields SDL reads: its time stamp changes with its
// state (SDL passes over a pad whose stamp has not moved), and every button
// has pressed and value. The frame under way is counted by the page's probe:
// the pictures shown, the window's first showing included, which comes
// before the first frame's.
export function installFakePad(schedule, connectFrame) {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = {
    id: 'Test pad (STANDARD GAMEPAD Vendor: 1234 Product: 5678)', index: 0, connected: true,
    mapping: 'standard', timestamp: performance.now(), axes: [0, 0, 0, 0], buttons,
    vibrationActuator: null,
  };
  const idle = [0, 0, [], 0, 0];
  const frameUnderWay = () => (window.zumbatProbe ? zumbatProbe.frames : 0);
  let connected = false, shown = null;
  const update = () => {
    const frame = frameUnderWay();
    const step = schedule.find(([first, last]) => frame >= first && frame <= last) || idle;
    if (step === shown) return;
    shown = step;
    buttons.forEach((b, i) => {
      b.pressed = b.touched = step[2].includes(i);
      b.value = b.pressed ? 1 : 0;
    });
    pad.axes = [step[3], step[4], 0, 0];
    pad.timestamp = performance.now();
  };
  Object.defineProperty(navigator, 'getGamepads', {
    value: () => {
      if (!connected) return [null, null, null, null];
      update();
      return [pad, null, null, null];
    },
  });
  const watch = setInterval(() => {
    if (frameUnderWay() < connectFrame) return;
    clearInterval(watch);
    connected = true;
    update();
    const event = new Event('gamepadconnected');
    event.gamepad = pad;
    dispatchEvent(event);
  }, 2);
}
