# GameLib as other games get it, whole: what `cmake --install` lays out for
# game authors and the two Debian packages made from it, libgamelib1 (the
# shared library) and libgamelib-dev (everything else). The libraries are made
# in gamelib/installed_library.cmake, the reference in docs/, the manual pages
# in this folder; the system libraries come from cmake/system_libraries.txt.
include(CMakePackageConfigHelpers)

set(GAMELIB_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/GameLib)
set(GAMELIB_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/libgamelib-dev)

# ---- libgamelib1 ---------------------------------------------------------
install(TARGETS gamelib_shared EXPORT GameLibShared
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libgamelib1 NAMELINK_COMPONENT libgamelib-dev)

set(CPACK_DEBIAN_LIBGAMELIB1_PACKAGE_NAME libgamelib1)
set(CPACK_DEBIAN_LIBGAMELIB1_PACKAGE_SECTION libs)
# The loader's cache is refreshed by dpkg's ldconfig trigger. cpack would also
# write a postinst and a postrm that call ldconfig themselves, which Debian
# asks packages not to do, unless the package brings scripts of those names:
# naming two that do not exist keeps it from writing them, and the package
# goes without (cpack notes each as a missing file).
# The symbols file names each operation with the GameLib version that added
# it (the \since of its contract in operation_list.h), so that a game built
# against the library depends on a libgamelib1 that has every operation it
# calls; it is written from the library's own exports once it is linked.
set(GAMELIB_SYMBOLS ${CMAKE_CURRENT_BINARY_DIR}/symbols)
add_custom_command(OUTPUT ${GAMELIB_SYMBOLS}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/debian_symbols.py
          ${CMAKE_SOURCE_DIR}/gamelib/include/gamelib/operation_list.h $<TARGET_FILE:gamelib_shared> libgamelib.so.${GAMELIB_SOVERSION}
          libgamelib1 libgamelib-dev ${GAMELIB_SYMBOLS}
  DEPENDS gamelib_shared ${CMAKE_SOURCE_DIR}/gamelib/include/gamelib/operation_list.h ${CMAKE_SOURCE_DIR}/scripts/debian_symbols.py
  COMMENT "Writing the library's Debian symbols file")
add_custom_target(gamelib_symbols ALL DEPENDS ${GAMELIB_SYMBOLS})
set(CPACK_DEBIAN_LIBGAMELIB1_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/library/triggers ${GAMELIB_SYMBOLS}
    ${CMAKE_CURRENT_BINARY_DIR}/no-scripts/postinst ${CMAKE_CURRENT_BINARY_DIR}/no-scripts/postrm)
set(CPACK_DEBIAN_LIBGAMELIB1_DESCRIPTION "2D game library (shared library)
${GAMELIB_ABOUT}

This package holds the shared library.")

# ---- libgamelib-dev ------------------------------------------------------
# Only what a game includes.
install(FILES ${CMAKE_SOURCE_DIR}/gamelib/include/gamelib/gamelib.h
              ${CMAKE_SOURCE_DIR}/gamelib/include/gamelib/operation_list.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/gamelib COMPONENT libgamelib-dev)
install(TARGETS gamelib_static EXPORT GameLibStatic
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libgamelib-dev)
install(TARGETS glapack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT libgamelib-dev)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/glapack.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT libgamelib-dev)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/gamelib.7.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man7 COMPONENT libgamelib-dev)

# The CMake package GameLib: GameLib::GameLib, shared unless GAMELIB_STATIC.
install(EXPORT GameLibShared NAMESPACE GameLib:: FILE GameLibSharedTargets.cmake
        DESTINATION ${GAMELIB_CMAKE_DIR} COMPONENT libgamelib-dev)
install(EXPORT GameLibStatic NAMESPACE GameLib:: FILE GameLibStaticTargets.cmake
        DESTINATION ${GAMELIB_CMAKE_DIR} COMPONENT libgamelib-dev)
list(JOIN GAMELIB_PKG_MODULES " " GAMELIB_PKG_DEPENDENCIES)
configure_package_config_file(library/GameLibConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/GameLibConfig.cmake
  INSTALL_DESTINATION ${GAMELIB_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/GameLibConfigVersion.cmake
  VERSION ${GAMELIB_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/GameLibConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/GameLibConfigVersion.cmake
        DESTINATION ${GAMELIB_CMAKE_DIR} COMPONENT libgamelib-dev)

# gamelib.pc and gamelib-shared.pc name the prefix the install goes to, which
# is known only then (cpack installs under /usr, cmake --install where it is
# told); each install makes its own pair, so that two at once cannot mix theirs.
list(TRANSFORM CMAKE_DL_LIBS PREPEND -l OUTPUT_VARIABLE dl_flags)
list(TRANSFORM GameLib_DEPS_LIBRARIES PREPEND -l OUTPUT_VARIABLE dep_flags)
string(JOIN " " GAMELIB_PRIVATE_LIBS ${dep_flags} -pthread ${dl_flags})
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(libdir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}\")
  set(includedir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_INCLUDEDIR}\")
  set(GAMELIB_VERSION \"${GAMELIB_VERSION}\")
  set(GAMELIB_PRIVATE_LIBS \"${GAMELIB_PRIVATE_LIBS}\")
  string(RANDOM LENGTH 16 made)
  set(made \"${CMAKE_CURRENT_BINARY_DIR}/pkgconfig-\${made}\")
  foreach(pc gamelib gamelib-shared)
    configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/library/\${pc}.pc.in\" \"\${made}/\${pc}.pc\" @ONLY)
  endforeach()
  file(INSTALL \"\${made}/gamelib.pc\" \"\${made}/gamelib-shared.pc\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")
  file(REMOVE_RECURSE \"\${made}\")
" COMPONENT libgamelib-dev)

# The reference (when doxygen made it), the guide, the cheat sheet, the archive
# format, and the examples, each a program in one file, with their project and
# the script that makes what they load.
if(GAMELIB_REFERENCE_HTML)
  install(DIRECTORY ${GAMELIB_REFERENCE_HTML}/ DESTINATION ${GAMELIB_DOC_DIR}/reference COMPONENT libgamelib-dev)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/docs/getting-started.md ${CMAKE_SOURCE_DIR}/docs/cheatsheet.md
              ${CMAKE_SOURCE_DIR}/docs/archive-format.md
        DESTINATION ${GAMELIB_DOC_DIR} COMPONENT libgamelib-dev)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${GAMELIB_DOC_DIR}/examples COMPONENT libgamelib-dev)

set(CPACK_DEBIAN_LIBGAMELIB-DEV_PACKAGE_NAME libgamelib-dev)
set(CPACK_DEBIAN_LIBGAMELIB-DEV_PACKAGE_SECTION libdevel)
# What compiling and linking against the static library needs besides.
list(JOIN GAMELIB_DEBIAN_DEV_PACKAGES ", " dev_packages)
set(CPACK_DEBIAN_LIBGAMELIB-DEV_PACKAGE_DEPENDS
  "libgamelib1 (= ${GAMELIB_VERSION}), ${dev_packages}, pkgconf | pkg-config")
set(CPACK_DEBIAN_LIBGAMELIB-DEV_DESCRIPTION "2D game library (development files)
${GAMELIB_ABOUT}

This package holds the headers, the static library, the CMake package
GameLib and the pkg-config file gamelib.pc, the archive packer glapack, the
manual page gamelib(7), the reference and examples.")

# ---- Both ----------------------------------------------------------------
foreach(package libgamelib1 libgamelib-dev)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          RENAME copyright COMPONENT ${package})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${package})
endforeach()
