// The page's hold on the game's sound. SDL plays it through an AudioContext
// of the page (Module.SDL2): it pauses while the tab is hidden and goes on
// where it was when the tab comes back; any touch or click resumes a context
// the browser held back for want of a gesture; the mute button silences the
// output (the game's sounds go on, unheard), and the page remembers it.
var zumbatSound = (function () {
  var kMutedItem = 'zumbat-muted';
  // How often the page looks for an output SDL opened or reopened (ms).
  var kWatchMs = 500;
  var button = document.getElementById('mute');
  var muted = false;
  try { muted = localStorage.getItem(kMutedItem) === '1'; } catch (e) { /* no storage: not kept */ }

  function output() {
    var sdl = window.Module && Module.SDL2;
    return sdl && sdl.audioContext ? sdl : null;
  }

  // A gain between SDL's last node and the speakers, put there on the
  // first mute (an output never muted is left as SDL made it).
  function gainOf(sdl) {
    var node = sdl.audio && sdl.audio.scriptProcessorNode;
    if (!node) return null;
    if (!node.zumbatGain && muted) {
      var gain = sdl.audioContext.createGain();
      node.disconnect();
      node.connect(gain);
      gain.connect(sdl.audioContext.destination);
      node.zumbatGain = gain;
    }
    return node.zumbatGain || null;
  }

  function apply() {
    button.setAttribute('aria-pressed', String(muted));
    var sdl = output();
    if (!sdl) return;
    var context = sdl.audioContext;
    if (document.hidden) {
      if (context.state === 'running') context.suspend();
    } else if (context.state === 'suspended') {
      context.resume();
    }
    var gain = gainOf(sdl);
    if (gain) gain.gain.value = muted ? 0 : 1;
  }

  button.addEventListener('click', function () {
    muted = !muted;
    try { localStorage.setItem(kMutedItem, muted ? '1' : '0'); } catch (e) { /* not kept */ }
    apply();
    document.getElementById('canvas').focus();
  });
  document.addEventListener('visibilitychange', apply);
  addEventListener('pointerdown', apply, true);
  apply();
  return {
    // Called when the game starts: from then on the page watches for SDL's output.
    watch: function () { setInterval(apply, kWatchMs); },
  };
})();
