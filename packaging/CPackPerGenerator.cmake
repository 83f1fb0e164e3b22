# Read by cpack once for each generator (CPACK_PROJECT_CONFIG_FILE): each package
# takes its files from its own build.

# Nothing of the machine that makes the packages goes into them. Every time stamp
# is the commit's (the archives and the .deb's ar, tar and gzip headers all read
# SOURCE_DATE_EPOCH); the zip writes its times as local time, so the local time is
# UTC. (The folders the install makes have fixed permissions whatever the umask:
# see the top CMakeLists.txt.)
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_COUNTDOWN_SOURCE_DATE_EPOCH})
set(ENV{TZ} UTC)

if(CPACK_GENERATOR STREQUAL "ZIP")
    # The Windows program's install: countdown.exe and README.txt, at the top of
    # the archive.
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_COUNTDOWN_WINDOWS_BUILD};countdown;ALL;/")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-windows-x64")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_COUNTDOWN_DIST_PATTERN "${CPACK_PACKAGE_NAME}-*-windows-x64.zip")
elseif(CPACK_GENERATOR STREQUAL "DEB")
    # The Linux program as `cmake --install` lays it out, with the files Debian
    # asks of every package. The program was linked stripped on Windows only, so
    # strip it here.
    set(CPACK_INSTALL_CMAKE_PROJECTS
        "${CPACK_COUNTDOWN_LINUX_BUILD};countdown;ALL;/"
        "${CPACK_COUNTDOWN_LINUX_BUILD};countdown;debian;/")
    set(CPACK_STRIP_FILES ON)
    set(CPACK_COUNTDOWN_DIST_PATTERN "${CPACK_PACKAGE_NAME}_*.deb")
elseif(CPACK_GENERATOR STREQUAL "External")
    # The Windows installer: the zip's install, made into an MSI by wixl. Staged
    # as one install, not in a folder for each component.
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_COUNTDOWN_WINDOWS_BUILD};countdown;ALL;/")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-windows-x64")
    set(CPACK_EXTERNAL_ENABLE_STAGING ON)
    set(CPACK_MONOLITHIC_INSTALL ON)
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/windows/MakeMsi.cmake)
    set(CPACK_COUNTDOWN_DIST_PATTERN "${CPACK_PACKAGE_NAME}-*-windows-x64.msi")
else()
    message(FATAL_ERROR "The release makes no ${CPACK_GENERATOR} package")
endif()
