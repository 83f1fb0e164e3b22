# Helpers that give every target of the program the same compiler settings.
#
# On a native build each library also gets a twin built with AddressSanitizer and
# UndefinedBehaviorSanitizer (suffix _san), so the unit tests run twice: once as
# shipped and once instrumented.

# The distribution's hardening flags on Linux; on Windows the stack protector and
# fortified C library calls.
include(Hardening)

option(COUNTDOWN_WERROR "Treat compiler warnings as errors" ON)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
    set(countdown_sanitize_default ON)
else()
    set(countdown_sanitize_default OFF)
endif()
option(COUNTDOWN_SANITIZE "Also build the unit tests with ASan and UBSan"
       ${countdown_sanitize_default})

# The Windows program comes out the same, byte for byte, whichever folder it is
# built in and whenever: the compiler writes no build paths, the linker no time.
if(MINGW)
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
                        "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")
    add_link_options(LINKER:--no-insert-timestamp)
endif()

# Designs are written with designated initializers that leave defaulted members
# out on purpose, which GCC 12 would flag as missing initializers.
add_library(countdown_warnings INTERFACE)
if(MSVC)
    target_compile_options(countdown_warnings INTERFACE /W4 /permissive- /utf-8
                           $<$<BOOL:${COUNTDOWN_WERROR}>:/WX>)
else()
    target_compile_options(countdown_warnings INTERFACE -Wall -Wextra -Wpedantic
                           -Wno-missing-field-initializers
                           $<$<BOOL:${COUNTDOWN_WERROR}>:-Werror>)
endif()

# The tests' own code compiles at -Og: what a test checks does not depend on how
# hard its own code is optimised, and -O3 cost most of the tests' compile time.
# -Og compiles a sanitized test a third faster than -O1 (and a plain one a tenth),
# and still counts as optimising, as fortified C library calls need. The
# libraries the plain tests link are built as the program ships them.
add_library(countdown_test_code INTERFACE)
if(NOT MSVC)
    target_compile_options(countdown_test_code INTERFACE -Og)
endif()

# The instrumented twins also check every assert, whatever the build type, at the
# sanitizers' own recommended -O1 (their tests' own code at -Og, as above).
add_library(countdown_sanitizers INTERFACE)
set(countdown_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all
                              -fno-omit-frame-pointer)
target_compile_options(countdown_sanitizers INTERFACE ${countdown_sanitizer_flags} -UNDEBUG
                       $<$<NOT:$<CXX_COMPILER_ID:MSVC>>:-O1>)
target_link_options(countdown_sanitizers INTERFACE ${countdown_sanitizer_flags})

# countdown_library(<name> SOURCES <files...> [DEPS <libraries...>])
function(countdown_library name)
    cmake_parse_arguments(arg "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_DEPS}
                          PRIVATE countdown_warnings countdown_hardening)
    if(COUNTDOWN_SANITIZE)
        list(TRANSFORM arg_DEPS APPEND _san OUTPUT_VARIABLE san_deps)
        add_library(${name}_san STATIC ${arg_SOURCES})
        target_include_directories(${name}_san PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name}_san PUBLIC ${san_deps} countdown_sanitizers
                              PRIVATE countdown_warnings)
    endif()
endfunction()

# countdown_unit_tests(<name> SOURCES <files...> DEPS <libraries...> [WHOLE <libraries...>])
# Registers every GoogleTest case with CTest; the sanitized twin's cases carry
# the prefix "san.". A WHOLE library is linked entire, every object of it whether
# the tests use it or not, so that anything it calls must be in the link too.
function(countdown_unit_tests name)
    cmake_parse_arguments(arg "" "" "SOURCES;DEPS;WHOLE" ${ARGN})
    include(GoogleTest)
    list(TRANSFORM arg_WHOLE REPLACE "(.+)" "$<LINK_LIBRARY:WHOLE_ARCHIVE,\\1>"
         OUTPUT_VARIABLE whole)
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${whole} ${arg_DEPS} GTest::gtest_main
                          countdown_warnings countdown_test_code)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit)
    if(COUNTDOWN_SANITIZE)
        list(TRANSFORM arg_DEPS APPEND _san OUTPUT_VARIABLE san_deps)
        list(TRANSFORM arg_WHOLE REPLACE "(.+)" "$<LINK_LIBRARY:WHOLE_ARCHIVE,\\1_san>"
             OUTPUT_VARIABLE san_whole)
        add_executable(${name}_san ${arg_SOURCES})
        target_link_libraries(${name}_san PRIVATE ${san_whole} ${san_deps} GTest::gtest_main
                              countdown_warnings countdown_test_code)
        gtest_discover_tests(${name}_san TEST_PREFIX "san." DISCOVERY_MODE PRE_TEST
                             PROPERTIES LABELS unit)
    endif()
endfunction()

# countdown_no_default_manifest(<target>)
# Some MinGW-w64 toolchains link a default application manifest (default-manifest.o)
# into every program. The program carries its own (app/countdown.manifest), and one
# manifest only: its resources are exactly that, the version record and the icon.
function(countdown_no_default_manifest target)
    if(MSVC)
        target_link_options(${target} PRIVATE /MANIFEST:NO)
        return()
    endif()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=default-manifest.o
                    OUTPUT_VARIABLE manifest OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${manifest}" OR NOT EXISTS "${manifest}")
        return()  # this toolchain has none
    endif()
    # GCC links the first default-manifest.o it finds; put an empty one ahead of it.
    set(dir ${CMAKE_BINARY_DIR}/no-default-manifest)
    file(MAKE_DIRECTORY ${dir})
    file(WRITE ${dir}/empty.cpp "")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -c ${dir}/empty.cpp -o ${dir}/default-manifest.o
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not build an empty default-manifest.o")
    endif()
    target_link_options(${target} PRIVATE -B${dir}/)
endfunction()
