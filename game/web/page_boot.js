// Starts the game in the page. The game runs on threads of its own, which a
// browser allows only to a cross-origin isolated page. A server that sends
// the isolation headers gives that at once; on any other host the page's
// service worker (which also keeps every file of the page for offline play)
// adds them to what it serves, and the page, loaded once without them,
// reloads itself when the worker has taken it. Where there can be no service
// worker, or the reload did not isolate the page, the page says so on screen.
// The game itself waits for the player's tap or click (the browser lets
// sound play only after a gesture).
var Module = (function () {
  var kWorkerScript = 'service_worker.js';
  // Set in the tab's session while it reloads itself to be isolated, so that
  // it does so once.
  var kReloadItem = 'zumbat-isolating';
  var kNoFile = 'Zumbat cannot start from a file on disk. Put its files on a web server ' +
    '(any plain one will do) and open the page from there.';
  var kNotSecure = 'Zumbat cannot start at this address. The browser lets the game run only on a ' +
    'secure page: open it through an address that starts with https://.';
  var kNoWorker = 'Zumbat cannot start in this browser. It needs a feature the browser does not offer ' +
    'here (service workers): try a current Firefox, Chrome, Edge or Safari, outside private browsing.';
  var kNotIsolated = 'Zumbat cannot start here: the browser did not give the page the isolation its ' +
    'threads need. Reload the page, or try a current Firefox, Chrome, Edge or Safari.';

  var canvas = document.getElementById('canvas');
  var start = document.getElementById('start');
  var env = {};
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (name.indexOf('ZUMBAT_') === 0) env[name] = value;
  });
  var module = {
    canvas: canvas,
    zumbatEnv: env,
    zumbatFiles: window.zumbatFiles,
    zumbatReady: function () {
      module.ready = true;
      start.textContent = matchMedia('(pointer: coarse)').matches ? 'Tap to start' : 'Click to start';
    },
    onPictureScale: zumbatLayout,
    onExit: function (code) { module.exitCode = code; },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
  };

  function say(text) {
    start.textContent = text;
    start.classList.add('notice');
  }

  function session(write) {
    try {
      if (write === undefined) return sessionStorage.getItem(kReloadItem);
      if (write) sessionStorage.setItem(kReloadItem, '1');
      else sessionStorage.removeItem(kReloadItem);
      return true;
    } catch (e) {
      return null;
    }
  }

  var reloading = false;
  function reloadOnce() {
    if (reloading) return;
    if (session() || !session(true)) return say(kNotIsolated);
    reloading = true;
    location.reload();
  }

  // A new build's worker waits while a page of the old one is open; a page
  // whose game has not started lets it take over, and reloads into it.
  function offer(worker) {
    if (!worker) return;
    var ready = function () {
      if (worker.state !== 'installed') return false;
      if (navigator.serviceWorker.controller && !module.started) worker.postMessage('take-over');
      return true;
    };
    if (!ready()) worker.addEventListener('statechange', ready);
  }

  function register() {
    var hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (!crossOriginIsolated) reloadOnce();
      else if (hadWorker && !module.started) location.reload();
    });
    navigator.serviceWorker.register(kWorkerScript).then(function (registration) {
      if (!crossOriginIsolated && navigator.serviceWorker.controller) reloadOnce();
      offer(registration.waiting);
      offer(registration.installing);
      registration.addEventListener('updatefound', function () { offer(registration.installing); });
    }, function (error) {
      console.error('zumbat: the service worker did not install', error);
      if (!crossOriginIsolated) say(kNoWorker);
    });
  }

  function loadGame() {
    var script = document.createElement('script');
    script.src = 'zumbat.js';
    script.async = true;
    document.body.appendChild(script);
  }

  // Why there can be no service worker here, if there cannot.
  var noWorker = location.protocol === 'file:' ? kNoFile : !window.isSecureContext ? kNotSecure
    : !('serviceWorker' in navigator) ? kNoWorker : null;
  if (!noWorker) register();
  if (window.crossOriginIsolated) {
    session(false);
    loadGame();
  } else if (noWorker) {
    say(noWorker);
  }

  start.addEventListener('click', function () {
    if (!module.ready) return;
    start.hidden = true;
    canvas.focus();
    module.started = true;
    module.clickedAt = performance.now();
    zumbatSound.watch();
    module.zumbatStart();
  });
  canvas.addEventListener('mousedown', function () { canvas.focus(); });
  return module;
})();
