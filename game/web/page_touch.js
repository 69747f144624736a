// The on-screen controls: hidden until the first touch (a mouse and keyboard
// player never sees them), then each button is a key the game knows. A
// button is held while any finger holds it (several fingers and several
// buttons at once work), shows when it is held, and reaches the game as the
// key's own press and release, on the canvas where the keys arrive.
(function () {
  // The keys behind the buttons: the decide key Z, the left arrow that
  // brakes, and the arrows up and down of the menus and the initials.
  var kKeys = {
    decide: { key: 'z', code: 'KeyZ', keyCode: 90 },
    brake: { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37 },
    up: { key: 'ArrowUp', code: 'ArrowUp', keyCode: 38 },
    down: { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 },
  };
  var canvas = document.getElementById('canvas');

  function sendKey(type, key) {
    var event = new KeyboardEvent(type, { key: key.key, code: key.code, bubbles: true, cancelable: true });
    // Browsers leave the legacy key number of a made event at 0; the game's
    // input layer reads it.
    Object.defineProperty(event, 'keyCode', { value: key.keyCode });
    Object.defineProperty(event, 'which', { value: key.keyCode });
    canvas.dispatchEvent(event);
  }

  function bind(button) {
    var key = kKeys[button.dataset.key];
    var fingers = new Set();
    function press(event) {
      event.preventDefault();
      if (fingers.size === 0) {
        button.classList.add('pressed');
        sendKey('keydown', key);
      }
      fingers.add(event.pointerId);
    }
    function release(event) {
      if (!fingers.delete(event.pointerId) || fingers.size > 0) return;
      button.classList.remove('pressed');
      sendKey('keyup', key);
    }
    button.addEventListener('pointerdown', press);
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    // No focus, emulated mouse or click from a finger on a button.
    button.addEventListener('touchstart', function (event) { event.preventDefault(); }, { passive: false });
  }
  document.querySelectorAll('#pad button').forEach(bind);

  // The first touch anywhere shows the controls, and the tools join them.
  function firstTouch(event) {
    if (event.pointerType !== 'touch') return;
    removeEventListener('pointerdown', firstTouch, true);
    document.body.classList.add('touch');
    document.getElementById('pad-right').prepend(document.getElementById('tools'));
    zumbatLayout();
  }
  addEventListener('pointerdown', firstTouch, true);

  // Nothing of a document's gestures while playing: no scrolling, zoom,
  // long-press menu or selection.
  function refuse(event) { event.preventDefault(); }
  document.addEventListener('touchmove', refuse, { passive: false });
  document.addEventListener('dblclick', refuse);
  document.addEventListener('contextmenu', refuse);
  document.addEventListener('selectstart', refuse);
  document.addEventListener('gesturestart', refuse);
})();
