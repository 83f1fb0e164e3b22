# Writes a C++ source that holds files as byte arrays, one function a file.
# Run as a script: cmake -DOUTPUT=<file.cpp> -DHEADER=<include> -DNAMESPACE=<ns>
#                        -DENTRIES=<Function=path;...> -P EmbedFiles.cmake

set(text "// Generated from the files beside this program's sources; do not edit.\n")
string(APPEND text "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\nnamespace {\n\n")
set(functions "")
foreach(entry IN LISTS ENTRIES)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 function)
    list(GET parts 1 path)
    file(READ "${path}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND text "constexpr std::uint8_t k${function}[] = {\n    ${bytes}\n};\n\n")
    string(APPEND functions
           "std::span<const std::uint8_t> ${function}() { return k${function}; }\n")
endforeach()
string(APPEND text "}  // namespace\n\n${functions}\n}  // namespace ${NAMESPACE}\n")

include(${CMAKE_CURRENT_LIST_DIR}/WriteIfChanged.cmake)
write_if_changed("${OUTPUT}" "${text}")
