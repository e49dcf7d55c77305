# Layers see only what lies below them.
#
# Headers are named by their folder ("calendar/day_number.h"), but the
# project root is on no layer's include path: each layer gets an include root
# of its own in the build tree that holds just its folder (a link to it).
# A target then finds the headers of its own layer and of the layers it
# links, and an include of a layer above it does not compile.
function(ombrel_include_root target scope folder)
    string(MAKE_C_IDENTIFIER "${folder}" name)
    set(root "${CMAKE_BINARY_DIR}/include-roots/${name}")
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT EXISTS "${root}/${folder}")
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    endif()
    target_include_directories(${target} ${scope} "${root}")
endfunction()
