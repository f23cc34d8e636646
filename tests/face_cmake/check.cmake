# SPDX-License-Identifier: MIT
# Builds tests/face_cmake in a folder under WORK (cmake -P): the face is cut at build time,
# again when a page's text changes, and not again when nothing did.
#   -DSOURCE=the tree -DMODEL_PROGRAM=psytest-model -DWORK=folder -DGENERATOR=name
cmake_minimum_required(VERSION 3.25)

# A folder of this run's own: two suites on one build tree run it at once.
string(RANDOM LENGTH 10 run)
set(WORK ${WORK}/${run})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${MODEL_PROGRAM} OUTPUT_FILE ${WORK}/model.json
    RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "psytest-model: ${status}")
endif()
file(WRITE ${WORK}/page.txt "心理測驗\n")

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
        ERROR_VARIABLE out TIMEOUT 240)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed:\n${out}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

# The pieces face.json names, "|" between, each made.
function(pieces var)
    file(READ ${WORK}/build/site/face.json manifest)
    string(JSON count LENGTH "${manifest}" pieces)
    math(EXPR last "${count} - 1")
    set(files)
    foreach(index RANGE ${last})
        string(JSON file GET "${manifest}" pieces ${index} file)
        if(NOT EXISTS ${WORK}/build/site/${file})
            message(FATAL_ERROR "face.json names ${file}, which was not made")
        endif()
        list(APPEND files ${file})
    endforeach()
    set(${var} "${files}" PARENT_SCOPE)
endfunction()

run(configuring ${CMAKE_COMMAND} -S ${SOURCE}/tests/face_cmake -B ${WORK}/build -G ${GENERATOR}
    -DPSYTEST_SOURCE=${SOURCE} -DMODEL=${WORK}/model.json -DEXTRA=${WORK}/page.txt)
run(building ${CMAKE_COMMAND} --build ${WORK}/build)
pieces(first)
list(GET first 0 menu)

run("building again" ${CMAKE_COMMAND} --build ${WORK}/build)
if(out MATCHES "Cutting the face")
    message(FATAL_ERROR "the face was cut again with nothing changed:\n${out}")
endif()

# The second window's texts become the page's too: the menu's piece takes
# what they have of the second piece.
file(READ ${WORK}/model.json model)
string(JSON count LENGTH "${model}" windows 1 texts)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    string(JSON text GET "${model}" windows 1 texts ${index} text)
    string(REPLACE "\n" " " text "${text}")
    file(APPEND ${WORK}/page.txt "${text}\n")
endforeach()
run("building after a page's text changed" ${CMAKE_COMMAND} --build ${WORK}/build)
if(NOT out MATCHES "Cutting the face")
    message(FATAL_ERROR "a changed page text did not cut the face again:\n${out}")
endif()
pieces(second_cut)
list(GET second_cut 0 new_menu)
if(new_menu STREQUAL menu OR EXISTS ${WORK}/build/site/${menu})
    message(FATAL_ERROR "the menu's piece is still ${menu} after the page's texts grew")
endif()
message(STATUS "cut at build time: ${first}; again as ${second_cut}")
file(REMOVE_RECURSE ${WORK})
