# The browser build's link: the program's blocking loop runs on a worker
# thread of its own (its main() proxied off the page's thread), so that frames,
# sleeps and the library's message thread work as on Linux while the page's
# thread keeps serving the canvas, input and sound. What the page holds, and
# the files it gives the program, are the program's own to link.
target_link_options(platform_web INTERFACE
  -pthread
  -sPROXY_TO_PTHREAD=1
  -sPTHREAD_POOL_SIZE=4
  -sDEFAULT_PTHREAD_STACK_SIZE=4194304
  -sINITIAL_MEMORY=134217728
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1
  -sFORCE_FILESYSTEM=1
  # The JavaScript helpers SDL's Web Audio back end calls (a list in a file:
  # their names begin with a dollar sign, which the build tools would mangle).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/library_funcs.json"
  # SDL renders in software: the program's thread has no WebGL context.
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/port_pre.js"
  # The page's side of the display: puts the program's pictures on the canvas.
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web_frames.js")
