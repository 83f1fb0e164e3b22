# The Windows program is a download: its release build is made small. Nothing in it
# runs hot (a start-up, a few layouts, a paint now and then), so it is optimised
# for size, and the linker drops every function and datum nothing calls or reads.
# The start-up figure (./benchmark) stays the same; the stripped .exe lost about a
# fifth of its bytes to this. Link-time optimisation is left out: GCC 12's
# mingw-w64 compiler stops with an internal error on it.
if(MINGW)
    add_compile_options($<$<CONFIG:Release,MinSizeRel>:-Os>
                        $<$<CONFIG:Release,MinSizeRel>:-ffunction-sections>
                        $<$<CONFIG:Release,MinSizeRel>:-fdata-sections>)
    add_link_options($<$<CONFIG:Release,MinSizeRel>:-Wl,--gc-sections>)
endif()
