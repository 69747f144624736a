# Finds the system libraries of system_libraries.txt that the host being built
# links (linux, or web under Emscripten), each as the target PkgConfig::NAME,
# and lists them, in the list's order, for the library as other games get it:
#   GAMELIB_PKG_MODULES          their pkg-config modules;
#   GAMELIB_DEBIAN_DEV_PACKAGES  the Debian packages of their development files;
#   PkgConfig::GameLib_DEPS      all of them at once, which the installed
#                                library links (GameLib_DEPS_LIBRARIES, their
#                                names for gamelib.pc).
find_package(PkgConfig REQUIRED)

function(find_system_libraries list host)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  set(modules)
  set(packages)
  file(STRINGS ${list} lines REGEX "^[A-Z]")
  foreach(line ${lines})
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 4)
      message(FATAL_ERROR "${list}: not a name, a module, a Debian package and hosts: ${line}")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 module)
    list(GET fields 2 package)
    list(GET fields 3 hosts)
    string(REPLACE "," ";" hosts ${hosts})
    if(host IN_LIST hosts)
      pkg_check_modules(${name} REQUIRED IMPORTED_TARGET ${module})
      list(APPEND modules ${module})
      list(APPEND packages ${package})
    endif()
  endforeach()
  set(GAMELIB_PKG_MODULES ${modules} PARENT_SCOPE)
  set(GAMELIB_DEBIAN_DEV_PACKAGES ${packages} PARENT_SCOPE)
endfunction()

if(EMSCRIPTEN)
  find_system_libraries(${CMAKE_CURRENT_LIST_DIR}/system_libraries.txt web)
else()
  find_system_libraries(${CMAKE_CURRENT_LIST_DIR}/system_libraries.txt linux)
  pkg_check_modules(GameLib_DEPS REQUIRED IMPORTED_TARGET ${GAMELIB_PKG_MODULES})
endif()
