// Runs in the test page before the program (mouse_music.cpp) starts: the
// environment the page passes in Module.probeEnv (the tape switches), the
// files it hands over in Module.probeFiles (a tape to replay), and the folder
// of the packed music as the working folder. The program starts when the
// page calls Module.probeStart(), after the click that lets it play sound.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Module['FS'] = FS;
  var env = Module['probeEnv'] || {};
  for (var name in env) ENV[name] = String(env[name]);
  var files = Module['probeFiles'] || {};
  for (var file in files) {
    FS.mkdirTree(PATH.dirname(file));
    FS.writeFile(file, files[file]);
  }
  // The packed files arrive in it later: the folder is made now to work in.
  FS.mkdirTree('/probe');
  FS.chdir('/probe');
  addRunDependency('probe-start');
  Module['probeStart'] = function () { removeRunDependency('probe-start'); };
});
