# Installs the Linux program into a scratch prefix and checks what lands there,
# with the desktop's own validators.
# Run as: cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> -DAPP_ID=<id> -P CheckInstall.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
    message(FATAL_ERROR "cmake --install failed")
endif()

set(expected
    bin/countdown
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/32x32/apps/${APP_ID}.png
    share/man/man1/countdown.1.gz)
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

function(run_check)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out
                    ERROR_VARIABLE out)
    message("${out}")
    if(failed)
        message(FATAL_ERROR "${ARGN} failed")
    endif()
endfunction()
run_check(desktop-file-validate ${PREFIX}/share/applications/${APP_ID}.desktop)
run_check(appstreamcli validate --no-net ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml)

# The manual page as man formats it for a reader, with every warning groff has;
# any warning fails, as it does for lintian.
set(page ${PREFIX}/share/man/man1/countdown.1.gz)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80
                        man --warnings -E UTF-8 -l -Tutf8 -Z ${page}
                RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE warnings)
if(failed OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man finds fault with ${page}:\n${warnings}")
endif()
# apropos and whatis read its NAME line.
execute_process(COMMAND lexgrog ${page} OUTPUT_VARIABLE whatis RESULT_VARIABLE failed)
if(failed OR NOT whatis MATCHES "\"countdown - [^\"]+\"")
    message(FATAL_ERROR "the manual page's NAME line is not one whatis reads: ${whatis}")
endif()

file(READ ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"2.05\"")
    message(FATAL_ERROR "the metadata holds no release 2.05")
endif()
file(READ ${PREFIX}/share/applications/${APP_ID}.desktop desktop)
if(NOT desktop MATCHES "\nName=Velmora: The Ombrelith Countdown\n")
    message(FATAL_ERROR "the desktop entry's name is wrong")
endif()
# The running windows' class (WM_CLASS) is the entry's id.
if(NOT desktop MATCHES "\nStartupWMClass=${APP_ID}\n")
    message(FATAL_ERROR "the desktop entry names no StartupWMClass=${APP_ID}")
endif()
