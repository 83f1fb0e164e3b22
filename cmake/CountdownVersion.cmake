# Reads the program's version and names from app/version.h, the one place that
# states them, for the build to use: CMake's project version, the Linux desktop
# files and the packages' names. Include it before project().
#
# Sets COUNTDOWN_VERSION_MAJOR, _MINOR, _REVISION and _BUILD (numbers), and each
# text macro of the header under its own name: COUNTDOWN_VERSION_TEXT ("2.05"),
# COUNTDOWN_RELEASE_DATE ("2026-12-13"), COUNTDOWN_PRODUCT_NAME, COUNTDOWN_COMPANY_NAME, ...

set(countdown_version_header ${CMAKE_CURRENT_LIST_DIR}/../app/version.h)
cmake_path(NORMAL_PATH countdown_version_header)
# A change to the header configures the build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${countdown_version_header})

file(STRINGS ${countdown_version_header} definitions
     REGEX "^#define COUNTDOWN_[A-Z_]+ (\"[^\"]*\"|[0-9]+)$")
foreach(definition IN LISTS definitions)
    if(definition MATCHES "^#define (COUNTDOWN_[A-Z_]+) \"([^\"]*)\"$")
        set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(definition MATCHES "^#define (COUNTDOWN_VERSION_[A-Z]+) ([0-9]+)$")
        set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endif()
endforeach()
foreach(required COUNTDOWN_VERSION_MAJOR COUNTDOWN_VERSION_MINOR COUNTDOWN_VERSION_REVISION
                 COUNTDOWN_VERSION_BUILD COUNTDOWN_VERSION_TEXT COUNTDOWN_PRODUCT_NAME
                 COUNTDOWN_COMPANY_NAME COUNTDOWN_RELEASE_DATE)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${countdown_version_header} defines no ${required}")
    endif()
endforeach()
# The text is the numbers as people read them: the minor number with two digits.
string(LENGTH "${COUNTDOWN_VERSION_MINOR}" digits)
set(minor ${COUNTDOWN_VERSION_MINOR})
if(digits LESS 2)
    set(minor 0${minor})
endif()
if(NOT COUNTDOWN_VERSION_TEXT STREQUAL "${COUNTDOWN_VERSION_MAJOR}.${minor}")
    message(FATAL_ERROR "${countdown_version_header}: COUNTDOWN_VERSION_TEXT "
                        "\"${COUNTDOWN_VERSION_TEXT}\" does not match the numbers "
                        "${COUNTDOWN_VERSION_MAJOR}.${COUNTDOWN_VERSION_MINOR}")
endif()
unset(digits)
unset(minor)
unset(definitions)
unset(definition)
