// Runs in the page before the program starts (linked ahead of Emscripten's own
// loader): SDL renders in software, since the program's thread has no WebGL
// context of its own.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['SDL_RENDER_DRIVER'] = 'software';
});
