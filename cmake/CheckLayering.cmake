# Fails when a folder includes a header of a folder above it. Each folder may
# include its own headers and those of the folders listed for it:
#
#   calc/                 the standard library only
#   forms/                the standard library only
#   assets/               nothing of the program
#   platform/             forms/ (a backend also its toolkit, which another check watches)
#   ui/                   forms/, calc/, assets/
#   app/                  everything above
#
# Run as: cmake -DSOURCE_DIR=<tree> -P CheckLayering.cmake

cmake_minimum_required(VERSION 3.25)

set(allowed_calc calc)
set(allowed_forms forms)
set(allowed_assets assets)
set(allowed_platform platform forms)
set(allowed_ui ui forms calc assets)
set(allowed_app app ui platform forms calc assets)
set(layers calc forms assets platform ui app)
set(program_folders calc forms assets platform ui app tests bench)

set(offenders "")
foreach(layer IN LISTS layers)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            if(NOT line MATCHES "\"([^/\"]+)/[^\"]*\"")
                continue()  # beside the including file, or a system header in quotes
            endif()
            set(folder ${CMAKE_MATCH_1})
            if(NOT folder IN_LIST program_folders OR folder IN_LIST allowed_${layer})
                continue()
            endif()
            file(RELATIVE_PATH where ${SOURCE_DIR} ${source})
            list(APPEND offenders "${where}: ${line}")
        endforeach()
    endforeach()
endforeach()

if(offenders)
    list(JOIN offenders "\n" text)
    message(FATAL_ERROR "Includes across the layering:\n${text}")
endif()
