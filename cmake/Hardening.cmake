# countdown_hardening: what the program's own targets add to harden their code.
# The Windows program is built with the stack protector and fortified C library
# calls, as the Linux one is; their runtime comes from
# platform/win32/buffer_guards.cpp, which each program links as an object (the
# buffer_guards library), since GCC's own would add a DLL to the program's
# imports. (MSVC's /GS, on by default, is its own.)
add_library(countdown_hardening INTERFACE)
if(MINGW)
    target_compile_options(countdown_hardening INTERFACE -fstack-protector-strong)
    target_compile_definitions(countdown_hardening INTERFACE
                               $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

# A native Linux build carries the hardening Debian builds its own packages with
# (dpkg-buildflags with every hardening feature on), for the everyday build and
# the release alike, so that what the tests run is what ships:
#   position-independent executable     -fPIE, -pie
#   strong stack protector              -fstack-protector-strong
#   fortified C library calls           _FORTIFY_SOURCE=2 where the compiler sets none
#   stack clash protection              -fstack-clash-protection
#   control-flow protection             -fcf-protection (x86: IBT and shadow stacks)
#   read-only relocations, bound now    -z relro, -z now
#   format strings checked              -Wformat -Werror=format-security
# A flag this compiler or linker lacks is left out; the tests read the program.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_CROSSCOMPILING
   OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# -Werror=format-security is only known beside -Wformat.
set(CMAKE_REQUIRED_FLAGS -Wformat)
foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection
             -Wformat -Werror=format-security)
    string(MAKE_C_IDENTIFIER "countdown_has${flag}" known)
    check_cxx_compiler_flag(${flag} ${known})
    if(${known})
        add_compile_options(${flag})
    endif()
endforeach()

# Fortifying needs the optimiser, and a compiler that fortifies by default (as
# Ubuntu's does, at a higher level) keeps its own: defining it again would warn.
set(CMAKE_REQUIRED_FLAGS -O2)
check_cxx_source_compiles("
#ifndef _FORTIFY_SOURCE
#error not fortified
#endif
int main() {}" countdown_compiler_fortifies)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT countdown_compiler_fortifies)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

foreach(flag -z,relro -z,now)
    string(MAKE_C_IDENTIFIER "countdown_links${flag}" known)
    check_linker_flag(CXX LINKER:${flag} ${known})
    if(${known})
        add_link_options(LINKER:${flag})
    endif()
endforeach()
