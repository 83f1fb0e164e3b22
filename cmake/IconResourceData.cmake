# Writes the raw data of an icon group and its image, for a resource script to
# place as an RT_GROUP_ICON and an RT_ICON resource under numbers of its choosing.
# The ICO must hold exactly one image.
#
# Run as a script: cmake -DICON=<file.ico> -DOUTPUT=<file.h> -DIMAGE_ID=<macro> -P ...
#
# The output defines two raw data blocks, as 16-bit words:
#   COUNTDOWN_ICON_GROUP_DATA  the group directory; its one entry names IMAGE_ID
#   COUNTDOWN_ICON_IMAGE_DATA  the image's bytes, as stored in the ICO

function(read_le hex offset bytes result)
    math(EXPR start "${offset} * 2")
    set(value "")
    foreach(i RANGE 1 ${bytes})
        string(SUBSTRING "${hex}" ${start} 2 byte)
        set(value "${byte}${value}")
        math(EXPR start "${start} + 2")
    endforeach()
    math(EXPR value "0x${value}")
    set(${result} ${value} PARENT_SCOPE)
endfunction()

# Raw data words from little-endian bytes, twelve to a line of a multi-line macro.
function(hex_to_words hex result)
    string(REGEX REPLACE "(..)(..)" "0x\\2\\1;" words "${hex}")
    string(REGEX REPLACE ";$" "" words "${words}")
    set(text "")
    set(column 0)
    foreach(word IN LISTS words)
        if(column EQUAL 12)
            string(APPEND text " \\\n   ")
            set(column 0)
        endif()
        string(APPEND text " ${word},")
        math(EXPR column "${column} + 1")
    endforeach()
    string(REGEX REPLACE "^ |,$" "" text "${text}")
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${ICON}" directory HEX LIMIT 22)
string(LENGTH "${directory}" length)
if(length LESS 44)
    message(FATAL_ERROR "${ICON}: too short for an icon directory")
endif()
read_le("${directory}" 0 2 reserved)
read_le("${directory}" 2 2 type)
read_le("${directory}" 4 2 count)
read_le("${directory}" 14 4 size)
read_le("${directory}" 18 4 offset)
if(NOT reserved EQUAL 0 OR NOT type EQUAL 1 OR NOT count EQUAL 1)
    message(FATAL_ERROR "${ICON}: not an icon file with exactly one image")
endif()
math(EXPR odd "${size} % 2")
if(odd)
    message(FATAL_ERROR "${ICON}: an image of an odd size does not fit 16-bit raw data")
endif()

file(READ "${ICON}" image HEX OFFSET ${offset} LIMIT ${size})
string(LENGTH "${image}" length)
math(EXPR expected "${size} * 2")
if(NOT length EQUAL expected)
    message(FATAL_ERROR "${ICON}: the image runs past the end of the file")
endif()

# A group entry is the ICO's directory entry with the image's resource number in
# place of its file offset.
string(SUBSTRING "${directory}" 0 36 group)
hex_to_words("${group}" group_words)
hex_to_words("${image}" image_words)

set(text "// Generated from ${ICON}; do not edit.\n")
string(APPEND text "#define COUNTDOWN_ICON_GROUP_DATA { \\\n    ${group_words}, ${IMAGE_ID} }\n\n")
string(APPEND text "#define COUNTDOWN_ICON_IMAGE_DATA { \\\n    ${image_words} }\n")

include(${CMAKE_CURRENT_LIST_DIR}/WriteIfChanged.cmake)
write_if_changed("${OUTPUT}" "${text}")
