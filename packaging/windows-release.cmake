# The settings of the Windows program's release build, as an initial cache
# (cmake -C): the release builds the program with them, and so does the check
# that a second build in another folder gives the same bytes.
set(CMAKE_TOOLCHAIN_FILE ${CMAKE_CURRENT_LIST_DIR}/../cmake/mingw-w64-x86_64.cmake
    CACHE FILEPATH "The mingw-w64 cross build")
set(CMAKE_BUILD_TYPE Release CACHE STRING "Optimised, stripped, no asserts")
# The program only: the backend's own test program is the windows preset's business.
set(COUNTDOWN_GOOGLETEST_SOURCE "" CACHE PATH "No GoogleTest: no test program")
# Compiled afresh: the check that a second build gives the same bytes compares
# this compilation with another, not with objects from a compiler cache.
set(COUNTDOWN_COMPILER_CACHE OFF CACHE BOOL "No compiler cache")
