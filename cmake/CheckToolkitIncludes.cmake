# Fails when toolkit-neutral code includes a toolkit's header. Only platform code
# (the backends, and the Linux program's start around Qt) and each build's main may.
# Run as: cmake -DSOURCE_DIR=<repo> -P CheckToolkitIncludes.cmake

file(GLOB_RECURSE sources
     ${SOURCE_DIR}/calc/*.h ${SOURCE_DIR}/calc/*.cpp
     ${SOURCE_DIR}/forms/*.h ${SOURCE_DIR}/forms/*.cpp
     ${SOURCE_DIR}/ui/*.h ${SOURCE_DIR}/ui/*.cpp
     ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp
     ${SOURCE_DIR}/platform/backend.h)
list(FILTER sources EXCLUDE REGEX "/app/main_[^/]*\\.cpp$")

set(offenders "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "[<\"](windows|winuser|wingdi|wincodec|objbase|Q[A-Za-z]+|Qt[A-Za-z]+/)")
            list(APPEND offenders "${source}: ${line}")
        endif()
    endforeach()
endforeach()

if(offenders)
    list(JOIN offenders "\n" text)
    message(FATAL_ERROR "Toolkit headers outside the backends:\n${text}")
endif()
