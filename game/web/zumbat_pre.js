// Runs in the page before the game starts (linked ahead of Emscripten's own
// loader). It lays out the file system the game expects: the saves folder
// /play, kept in IndexedDB and synced after every write, as the working
// folder, with the packed archive linked into it; the environment the page
// passes in Module.zumbatEnv (the replay switches). The game starts when the
// page calls Module.zumbatStart() (after the player's click, which lets the
// page play sound); Module.zumbatReady() tells it that all is loaded.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var saves = '/play';
  Module['FS'] = FS;
  // The page's languages are the player's list of preferences, as LANGUAGE is
  // on a desktop: the program reads them the same way (ja-JP becomes ja_JP).
  var languages = (typeof navigator === 'object' && navigator.languages) || [];
  if (languages.length) {
    ENV['LANGUAGE'] = Array.prototype.map.call(languages, function (tag) {
      return tag.replace(/-/g, '_');
    }).join(':');
  }
  var env = Module['zumbatEnv'] || {};
  for (var name in env) ENV[name] = String(env[name]);
  // Files the page hands over (a tape to replay).
  var files = Module['zumbatFiles'] || {};
  for (var file in files) {
    FS.mkdirTree(PATH.dirname(file));
    FS.writeFile(file, files[file]);
  }

  // Only what the game writes is kept: the links to the page's own files are not.
  var localSet = IDBFS.getLocalSet;
  IDBFS.getLocalSet = function (mount, callback) {
    localSet(mount, function (err, set) {
      if (err) return callback(err);
      for (var path in set.entries) {
        if (FS.isLink(FS.lstat(path).mode)) delete set.entries[path];
      }
      callback(null, set);
    });
  };

  // One sync at a time; writes during a sync are taken by one more sync after it.
  var syncing = false, pending = false;
  function sync() {
    if (syncing) { pending = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      if (err) console.error('zumbat: saving to IndexedDB failed', err);
      syncing = false;
      Module['savesSynced'] = (Module['savesSynced'] || 0) + 1;
      if (pending) { pending = false; sync(); }
    });
  }
  Module['savesBusy'] = function () { return syncing || pending; };
  function inSaves(path) {
    return PATH_FS.resolve(path).indexOf(saves + '/') === 0;
  }
  // The game replaces a file by writing a temporary one, flushing it and
  // renaming it over the old: the rename is the write that completes a save.
  var rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    rename(oldPath, newPath);
    if (inSaves(newPath)) sync();
  };
  var close = FS.close;
  FS.close = function (stream) {
    var written = stream.path && (stream.flags & 3) !== 0 && inSaves(stream.path);
    close(stream);
    if (written) sync();
  };

  FS.mkdir(saves);
  FS.mount(IDBFS, {}, saves);
  addRunDependency('zumbat-saves');
  addRunDependency('zumbat-start');
  Module['zumbatStart'] = function () { removeRunDependency('zumbat-start'); };
  FS.syncfs(true, function (err) {
    if (err) console.error('zumbat: reading the saves from IndexedDB failed', err);
    FS.symlink('/pack/zumbat.data', saves + '/zumbat.data');
    FS.chdir(saves);
    removeRunDependency('zumbat-saves');
    if (Module['zumbatReady']) Module['zumbatReady']();
  });
});
