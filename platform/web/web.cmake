# The browser build's link: the game's blocking loop runs on a worker thread
# of its own (its main() proxied off the page's thread), so that frames,
# sleeps and the library's message thread work as on Linux while the page's
# thread keeps serving the canvas, input and sound. The saves live in an
# IndexedDB-backed folder; the packed data and fonts come with the page.
set(ZUMBAT_WEB_PACK "" CACHE PATH "Folder laid out as the page's file system (data and fonts)")
target_link_options(platform_web INTERFACE
  -pthread
  -sPROXY_TO_PTHREAD=1
  -sPTHREAD_POOL_SIZE=4
  -sDEFAULT_PTHREAD_STACK_SIZE=4194304
  -sINITIAL_MEMORY=134217728
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  # The JavaScript helpers SDL's Web Audio back end calls (a list in a file:
  # their names begin with a dollar sign, which the build tools would mangle).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/library_funcs.json"
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/zumbat_pre.js"
  # The page's side of the display: puts the game's pictures on the canvas.
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web_frames.js")
if(ZUMBAT_WEB_PACK)
  target_link_options(platform_web INTERFACE "SHELL:--preload-file ${ZUMBAT_WEB_PACK}@/")
endif()
