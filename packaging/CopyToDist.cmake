# Run by cpack after each package is made (CPACK_POST_BUILD_SCRIPTS): puts the
# package, normalised, into dist/ in place of any earlier one of its kind, and lists the
# SHA-256 of every file there in SHA256SUMS, as `sha256sum -c` reads it.

# The External generator (the MSI) also lists the JSON that describes its
# staging, which is no package.
list(FILTER CPACK_PACKAGE_FILES EXCLUDE REGEX "\\.json$")

# Owners and permissions that cpack takes from whoever runs it become root's and
# rw-r--r--, so that the package depends on nothing but the sources.
execute_process(COMMAND ${CPACK_COUNTDOWN_PYTHON}
                        ${CMAKE_CURRENT_LIST_DIR}/normalise_package.py ${CPACK_PACKAGE_FILES}
                COMMAND_ERROR_IS_FATAL ANY)

set(dist ${CPACK_COUNTDOWN_DIST})
file(MAKE_DIRECTORY ${dist})
file(GLOB earlier ${dist}/${CPACK_COUNTDOWN_DIST_PATTERN})
if(earlier)
    file(REMOVE ${earlier})
endif()
file(COPY ${CPACK_PACKAGE_FILES} DESTINATION ${dist})

file(GLOB packages RELATIVE ${dist} ${dist}/*)
list(REMOVE_ITEM packages SHA256SUMS)
list(SORT packages)
set(sums "")
foreach(package IN LISTS packages)
    file(SHA256 ${dist}/${package} sum)
    string(APPEND sums "${sum}  ${package}\n")
endforeach()
file(WRITE ${dist}/SHA256SUMS "${sums}")
message(STATUS "dist: ${CPACK_PACKAGE_FILES} copied to ${dist}, SHA256SUMS written")
