# Run by CPack between installing into its staging tree and building the
# package: moves the programs from usr/bin to usr/games, where Debian wants
# the programs of a package in section games.
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT IS_DIRECTORY "${stage}/usr/bin")
    message(FATAL_ERROR "no usr/bin in the staging tree ${stage}")
endif()
file(MAKE_DIRECTORY "${stage}/usr/games")
file(GLOB programs RELATIVE "${stage}/usr/bin" "${stage}/usr/bin/*")
foreach(program IN LISTS programs)
    file(RENAME "${stage}/usr/bin/${program}" "${stage}/usr/games/${program}")
endforeach()
file(REMOVE_RECURSE "${stage}/usr/bin")
