# Debian package of the game: `cpack -G DEB` in a Release or RelWithDebInfo
# build tree gives tiraluk_<version>_<arch>.deb. The library dependencies come
# from dpkg-shlibdeps; what the program loads at run time without linking it
# (Qt's X11 platform plugin, SDL2_mixer, the fonts it asks for by name) is
# added by hand.
if(CMAKE_BUILD_TYPE MATCHES "^(Debug|)$" AND NOT CMAKE_CONFIGURATION_TYPES)
    message(STATUS "Packaging: build type '${CMAKE_BUILD_TYPE}'; packages should come from a Release or RelWithDebInfo build")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tiraluk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tiraluk developers")
set(CPACK_PACKAGE_CONTACT "The Tiraluk developers <tiraluk@users.noreply.github.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/tiraluk/tiraluk")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2_mixer is loaded with dlopen when the first sound plays, so shlibdeps
# cannot see it; 2.6 is the first with Mix_PlayChannel as a real function.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libsdl2-mixer-2.0-0 (>= 2.6.0)")
# qt6-wayland makes the game a native client in a Wayland session. Only
# recommended: an X11 session does not need it, and without it a Wayland
# session still runs the game through XWayland, where it can also centre its
# own windows. apt installs recommendations by default.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-dejavu-core, qt6-wayland")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game with coloured stones, tracks and rings")
# CPack indents these lines and turns the empty one into the " ." that
# separates paragraphs in a Debian control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Twenty-one stones, three of each of seven colours, lie on two wooden tracks.
Take the top stone of a track and drop it into one of three small rings;
three stones of one colour in a ring solve that colour. Solve all seven to
win the puzzle, but fill too many rings without a triple and a round, and
one of five lives, is lost. The best five scores are kept in a table.

All texts of the game are German.")
# Package files are root's and world-readable whatever the umask of the
# machine that built them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian keeps games in /usr/games; a plain `cmake --install` keeps GNU's
# bin. The launcher finds the game beside itself, so both move together.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackagingGamesDir.cmake)

include(CPack)
