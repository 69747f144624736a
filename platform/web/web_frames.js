// The page's side of the program's display (web_display.cpp): on the page's
// own thread, each picture the program publishes goes on the canvas in turn,
// its slot then counted shown, which lets the program's thread reuse it. A
// picture at its own size is put there as it is; a scaled one goes through a
// canvas of its size and is drawn nearest-neighbour. Black fills the canvas
// around it. The page learns how many canvas pixels make a picture pixel
// (Module.pictureScale), to scale the canvas crisply, and is told when that
// changes (Module.onPictureScale, when the page has one).
mergeInto(LibraryManager.library, {
  gamelib_show_frames__proxy: 'sync',
  gamelib_show_frames__sig: 'vi',
  gamelib_show_frames: function (frames) {
    var kSlots = 3, kSlotFields = 7;
    var published = frames >> 2, shown = published + 1, slots = published + 2;
    var canvas = Module['canvas'];
    var context = canvas.getContext('2d', { alpha: false });
    var image = null, scaler = null;

    function put(slot) {
      var at = slots + slot * kSlotFields;
      var width = HEAP32[at], height = HEAP32[at + 1];
      var x = HEAP32[at + 2], y = HEAP32[at + 3], w = HEAP32[at + 4], h = HEAP32[at + 5];
      var pixels = HEAPU32[at + 6] >> 2;
      if (!image || image.width !== width || image.height !== height) image = new ImageData(width, height);
      if (Module['pictureScale'] !== w / width) {
        Module['pictureScale'] = w / width;
        if (typeof Module['onPictureScale'] === 'function') Module['onPictureScale']();
      }
      new Uint32Array(image.data.buffer).set(HEAPU32.subarray(pixels, pixels + width * height));
      var cw = canvas.width, ch = canvas.height;
      if (x > 0 || y > 0 || x + w < cw || y + h < ch) {
        context.fillStyle = '#000';
        context.fillRect(0, 0, cw, y);
        context.fillRect(0, y + h, cw, ch - y - h);
        context.fillRect(0, y, x, h);
        context.fillRect(x + w, y, cw - x - w, h);
      }
      if (w === width && h === height) {
        context.putImageData(image, x, y);
        return;
      }
      if (!scaler) scaler = document.createElement('canvas').getContext('2d', { alpha: false });
      if (scaler.canvas.width !== width || scaler.canvas.height !== height) {
        scaler.canvas.width = width;
        scaler.canvas.height = height;
      }
      scaler.putImageData(image, 0, 0);
      context.imageSmoothingEnabled = false;
      context.drawImage(scaler.canvas, x, y, w, h);
    }

    // Shows what is published, then waits (without holding the thread) for
    // the count to move on.
    function showPublished() {
      for (;;) {
        var count = Atomics.load(HEAP32, published);
        for (var n = Atomics.load(HEAP32, shown); n < count; ++n) {
          put(n % kSlots);
          Atomics.store(HEAP32, shown, n + 1);
          Atomics.notify(HEAP32, shown);
        }
        var wait = Atomics.waitAsync(HEAP32, published, count);
        if (wait.async) {
          wait.value.then(showPublished);
          return;
        }
      }
    }
    showPublished();
  },
});
