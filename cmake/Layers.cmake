# SPDX-License-Identifier: MIT
# The program is built in layers, each a static library that may use only
# the layers beneath it: toolkit <- shell <- the test windows <- app.
#
# A layer's headers are included by its folder's name ("shell/menu.h"). So
# that only a target that links the shell finds "shell/menu.h", each layer
# publishes a folder of its own in the build tree holding one entry, a link
# named after the layer to its source folder; the repository root, which
# would open every folder to every target, is no include directory.
#
# A layer's interface for the windows' code (an INTERFACE library) takes
# nothing but its own folder and the layers it names.
function(psytest_layer target)
    get_filename_component(layer ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(include ${PROJECT_BINARY_DIR}/include/${layer})
    file(MAKE_DIRECTORY ${include})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include}/${layer} SYMBOLIC)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${include}>)
        target_link_libraries(${target} INTERFACE ${ARGN})
    else()
        target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${include}>)
        target_link_libraries(${target} PUBLIC ${ARGN} PRIVATE psytest_warnings)
    endif()
endfunction()
