# The library as a game outside this tree links it: the library's code with the
# host services over SDL2 (never the test fakes), as libgamelib.a and as
# libgamelib.so.1. Both are made of the objects the game itself links, so
# nothing is compiled twice. dist/library.cmake installs them.

include(GNUInstallDirs)

set(GAMELIB_OBJECTS $<TARGET_OBJECTS:gamelib> ${PLATFORM_HOST_OBJECTS})
set(GAMELIB_INCLUDE_DIRS $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
                         $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

# Both link the system libraries of cmake/system_libraries.txt (PkgConfig::GameLib_DEPS).
add_library(gamelib_static STATIC ${GAMELIB_OBJECTS})
target_include_directories(gamelib_static INTERFACE ${GAMELIB_INCLUDE_DIRS})
target_link_libraries(gamelib_static PRIVATE PkgConfig::GameLib_DEPS Threads::Threads ${CMAKE_DL_LIBS})
set_target_properties(gamelib_static PROPERTIES OUTPUT_NAME gamelib EXPORT_NAME gamelib_static
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# Only the public operations are exported: the version script names each
# operation of operation_list.h by its mangled name (_Z, the name's length, the
# name, then any parameters) and keeps everything else local, the C++
# runtime's template copies included.
set(GAMELIB_OPERATION_LIST ${CMAKE_CURRENT_SOURCE_DIR}/include/gamelib/operation_list.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GAMELIB_OPERATION_LIST})
file(STRINGS ${GAMELIB_OPERATION_LIST} GAMELIB_OPERATION_LINES REGEX "^GAMELIB_[A-Z]+\\(")
set(GAMELIB_EXPORTED)
foreach(line ${GAMELIB_OPERATION_LINES})
  string(REGEX REPLACE "^GAMELIB_[A-Z]+\\([^,]+, *([A-Za-z0-9_]+),.*" "\\1" name "${line}")
  string(LENGTH ${name} length)
  string(APPEND GAMELIB_EXPORTED "    _Z${length}${name}*;\n")
endforeach()
set(GAMELIB_VERSION_SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/gamelib.map)
file(CONFIGURE OUTPUT ${GAMELIB_VERSION_SCRIPT} CONTENT "{\n  global:\n${GAMELIB_EXPORTED}  local: *;\n};\n")

add_library(gamelib_shared SHARED ${GAMELIB_OBJECTS})
target_include_directories(gamelib_shared INTERFACE ${GAMELIB_INCLUDE_DIRS})
target_link_libraries(gamelib_shared PRIVATE PkgConfig::GameLib_DEPS Threads::Threads ${CMAKE_DL_LIBS})
# Every symbol it calls must be defined by the libraries it links, unless the
# build links a sanitizer, whose run time the program brings.
get_directory_property(link_options LINK_OPTIONS)
if(NOT link_options MATCHES "-fsanitize=")
  target_link_options(gamelib_shared PRIVATE LINKER:--no-undefined)
endif()
target_link_options(gamelib_shared PRIVATE "LINKER:--version-script=${GAMELIB_VERSION_SCRIPT}")
set_target_properties(gamelib_shared PROPERTIES OUTPUT_NAME gamelib EXPORT_NAME gamelib_shared
  VERSION ${GAMELIB_VERSION} SOVERSION ${GAMELIB_SOVERSION}
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib LINK_DEPENDS ${GAMELIB_VERSION_SCRIPT})
