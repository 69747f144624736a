// Lays out the page: the game's picture at the largest crisp scale that fits
// (a whole number of device pixels to a picture pixel wherever one fits,
// else the largest fraction), centred; with the on-screen controls shown, it
// leaves them room at the sides in landscape and below in portrait, where
// the controls then fill what the picture leaves. Runs again on every
// resize, turn of the device, change of pixel ratio and change of the canvas
// or the picture. The full-screen button also locks the screen to landscape
// where the browser allows it.
var zumbatLayout = (function () {
  // The room the controls need at least: each side strip in landscape, the
  // band below the picture in portrait (CSS pixels).
  var kSideStrip = 136, kBelowBand = 200;
  // Button sizes (CSS pixels): never below the touch target size.
  var kMinKey = 48, kMaxKey = 88, kMinDecide = 72, kMaxDecide = 168;

  var canvas = document.getElementById('canvas');
  var stage = document.getElementById('stage');
  var left = document.getElementById('pad-left');
  var right = document.getElementById('pad-right');
  var root = document.documentElement;

  function clamp(value, low, high) { return Math.max(low, Math.min(high, value)); }

  function place(element, x, y, w, h) {
    element.style.left = x + 'px';
    element.style.top = y + 'px';
    element.style.width = w + 'px';
    element.style.height = h + 'px';
  }

  // The canvas's size in picture pixels: the game may show its picture on
  // the canvas scaled up.
  function pictureSize() {
    var scale = window.Module && Module.pictureScale > 0 ? Module.pictureScale : 1;
    return { width: canvas.width / scale, height: canvas.height / scale };
  }

  // The scale from picture pixels to CSS pixels for a picture of w x h in a
  // box of boxW x boxH, at dpr device pixels to a CSS pixel.
  function crispScale(w, h, boxW, boxH, dpr) {
    var whole = Math.floor(Math.min(boxW * dpr / w, boxH * dpr / h));
    return whole >= 1 ? whole / dpr : Math.min(boxW / w, boxH / h);
  }

  // Rounds a CSS length to whole device pixels.
  function snap(value, dpr) { return Math.round(value * dpr) / dpr; }

  function layout() {
    var width = innerWidth, height = innerHeight, dpr = window.devicePixelRatio || 1;
    var controls = document.body.classList.contains('touch');
    var landscape = width >= height;
    var boxX = 0, boxW = width, boxH = height;
    if (controls && landscape) { boxX = kSideStrip; boxW = width - 2 * kSideStrip; }
    if (controls && !landscape) boxH = height - kBelowBand;
    var picture = pictureSize();
    var scale = crispScale(picture.width, picture.height, Math.max(boxW, 1), Math.max(boxH, 1), dpr);
    var w = picture.width * scale, h = picture.height * scale;
    var x = snap(boxX + (boxW - w) / 2, dpr), y = snap((boxH - h) / 2, dpr);
    var cssWidth = canvas.clientWidth || canvas.width;
    stage.style.transform = 'translate(' + x + 'px,' + y + 'px) scale(' + w / cssWidth + ')';
    if (!controls) return;

    if (landscape) {
      var strip = x;
      place(left, 0, 0, strip, height);
      place(right, x + w, 0, width - x - w, height);
      root.style.setProperty('--key', clamp(strip * 0.36, kMinKey, kMaxKey) + 'px');
      root.style.setProperty('--brake', clamp(strip * 0.5, kMinKey, kMaxKey + 16) + 'px');
      root.style.setProperty('--decide', clamp(Math.min(strip * 0.8, height * 0.5), kMinDecide, kMaxDecide) + 'px');
    } else {
      var top = y + h, band = height - top, half = width / 2;
      place(left, 0, top, half, band);
      place(right, half, top, width - half, band);
      root.style.setProperty('--key', clamp(Math.min(half * 0.36, band * 0.28), kMinKey, kMaxKey) + 'px');
      root.style.setProperty('--brake', clamp(Math.min(half * 0.5, band * 0.36), kMinKey, kMaxKey + 16) + 'px');
      root.style.setProperty('--decide', clamp(Math.min(half * 0.8, band * 0.6), kMinDecide, kMaxDecide) + 'px');
    }
  }

  var fullscreen = document.getElementById('fullscreen');
  fullscreen.hidden = !document.fullscreenEnabled;
  fullscreen.addEventListener('click', function () {
    canvas.focus();
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () { /* the browser keeps its screen or its orientation as they are */ });
  });

  // A change of device pixels to a CSS pixel (another screen, the zoom) need
  // not resize the window.
  function watchPixelRatio() {
    matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)').addEventListener('change', function () {
      layout();
      watchPixelRatio();
    }, { once: true });
  }
  watchPixelRatio();
  // The page alone sizes the canvas on the screen, and the game's window
  // keeps its size: SDL, which listens after the page, would take the
  // canvas's size on the screen for the window's and resize the canvas to it
  // (a picture then no longer crisp). So a resize goes no further than here.
  addEventListener('resize', function (event) {
    event.stopImmediatePropagation();
    layout();
  }, true);
  addEventListener('orientationchange', layout);
  if (window.visualViewport) visualViewport.addEventListener('resize', layout);
  new MutationObserver(layout).observe(canvas, { attributes: true, attributeFilter: ['width', 'height', 'style'] });
  layout();
  return layout;
})();
