# The fonts that stand in on Linux for the Windows families the windows ask for,
# read from the table every Linux backend uses, platform/linux_desktop/font_stand_ins.h:
# outside its comments, each {"family", "stand-in", "package"}.

# countdown_font_stand_in_packages(<variable>)
# Sets <variable> to the Debian packages of each Windows family's first stand-in,
# each once, in the table's order: what the Linux program needs installed.
function(countdown_font_stand_in_packages variable)
    set(table ${PROJECT_SOURCE_DIR}/platform/linux_desktop/font_stand_ins.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
    file(READ ${table} text)
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    set(entry "\\{\"([^\"]+)\",[ \t\r\n]*\"([^\"]+)\",[ \t\r\n]*\"([^\"]+)\"\\}")
    string(REGEX MATCHALL "${entry}" entries "${text}")
    set(families "")
    set(packages "")
    foreach(item IN LISTS entries)
        string(REGEX MATCH "${entry}" _ "${item}")
        if(NOT CMAKE_MATCH_1 IN_LIST families)
            list(APPEND families "${CMAKE_MATCH_1}")
            list(APPEND packages ${CMAKE_MATCH_3})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES packages)
    if(NOT packages)
        message(FATAL_ERROR "${table} lists no font stand-ins")
    endif()
    set(${variable} ${packages} PARENT_SCOPE)
endfunction()
