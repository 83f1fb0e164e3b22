# Run by cpack once it has installed a package's files and before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): the folders it made take their permissions from the
# umask of whoever makes the release, so they are set here to rwxr-xr-x, as a
# package's folders are. The files' own permissions are the install's, whatever
# the umask.

file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(folder IN LISTS folders)
    if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
        file(CHMOD "${folder}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
             GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
