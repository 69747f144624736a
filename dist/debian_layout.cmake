# Run by CPack on the staged files before it makes the Debian packages: Debian
# keeps games in /usr/games, so the game moves there from the install rules'
# /usr/bin. The game finds its data relative to its own folder, and
# ../share/zumbat names the same place from either.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/zumbat${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/zumbat" "${staged}/games/zumbat")
file(GLOB left "${staged}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/bin")
endif()
