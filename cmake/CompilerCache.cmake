# Compiles through ccache where it is installed: the presets build the same
# sources with the same flags in several folders (the linux preset and the
# release's Linux program, for one), and each object is then compiled once.
# Paths are taken relative to the source tree, so that the folders share.
#
# The release's Windows program is compiled without it (windows-release.cmake):
# its check that a second build gives the same bytes compares two compilations,
# not one served twice.
option(COUNTDOWN_COMPILER_CACHE "Compile through ccache when it is installed" ON)
if(COUNTDOWN_COMPILER_CACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(COUNTDOWN_CCACHE ccache)
    if(COUNTDOWN_CCACHE)
        set(CMAKE_CXX_COMPILER_LAUNCHER
            ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} ${COUNTDOWN_CCACHE})
    endif()
endif()
