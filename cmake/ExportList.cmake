# The Linux libraries export the same names as the DLL: the linker version
# script is made from the EXPORTS lines of the .def file, so the two lists
# cannot drift apart.
function(ombrel_version_script def_file map_file)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${def_file}")
    file(STRINGS "${def_file}" export_lines REGEX "^[ \t]+[A-Za-z_][A-Za-z0-9_]*=")
    set(globals "")
    foreach(line IN LISTS export_lines)
        string(REGEX REPLACE "^[ \t]+([A-Za-z_][A-Za-z0-9_]*)=.*" "\\1" name "${line}")
        string(APPEND globals "    ${name};\n")
    endforeach()
    file(CONFIGURE OUTPUT "${map_file}" CONTENT "{\n  global:\n${globals}  local:\n    *;\n};\n")
endfunction()
