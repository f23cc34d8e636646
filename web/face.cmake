# SPDX-License-Identifier: MIT
# The face for the page, cut by web/cut-face.py at build time; needs neither
# Qt nor anything of the program's build but Python 3 with fontTools and
# Brotli.
#
#   psytest_face_python(VAR)
#     VAR: a Python 3 that imports fontTools and brotli, or VAR-NOTFOUND.
#
#   psytest_cut_face(OUTPUT_DIR dir MODEL json [EXTRA file...] [TEXTS text...]
#                    [DEPENDS file-or-target...] [OUTPUTS var])
#     Cuts resources/fonts/uming-psytest.ttf for the windows of MODEL (what
#     psytest-model prints) and the page's own texts (each line of each EXTRA
#     file, and each of TEXTS) into dir: face.css, face.json (the pieces in
#     order, the menu's first) and the pieces, face-NAME.HASH.woff2, whose
#     names are known once they are made: face.json names them. OUTPUTS
#     names a variable that gets the paths of face.css and face.json. DEPENDS
#     adds what MODEL is made by when that is another folder's rule.
include_guard(GLOBAL)

set(PSYTEST_CUT_FACE ${CMAKE_CURRENT_LIST_DIR}/cut-face.py)
set(PSYTEST_FACE ${CMAKE_CURRENT_LIST_DIR}/../resources/fonts/uming-psytest.ttf)
cmake_path(NORMAL_PATH PSYTEST_FACE)

function(psytest_face_python_usable result candidate)
    execute_process(COMMAND ${candidate} -c "import fontTools.subset, brotli"
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

function(psytest_face_python var)
    find_program(PSYTEST_FACE_PYTHON NAMES python3 VALIDATOR psytest_face_python_usable
        DOC "A Python 3 with fontTools and Brotli, for web/cut-face.py")
    set(${var} ${PSYTEST_FACE_PYTHON} PARENT_SCOPE)
endfunction()

function(psytest_cut_face)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT_DIR;MODEL;OUTPUTS" "EXTRA;TEXTS;DEPENDS")
    if(NOT arg_OUTPUT_DIR OR NOT arg_MODEL)
        message(FATAL_ERROR "psytest_cut_face: OUTPUT_DIR and MODEL are needed")
    endif()
    psytest_face_python(python)
    if(NOT python)
        message(FATAL_ERROR "psytest_cut_face: no Python 3 with fontTools and Brotli "
                            "(Debian: python3-fonttools python3-brotli)")
    endif()
    set(options)
    foreach(extra IN LISTS arg_EXTRA)
        list(APPEND options --extra ${extra})
    endforeach()
    foreach(text IN LISTS arg_TEXTS)
        list(APPEND options --text ${text})
    endforeach()
    set(outputs ${arg_OUTPUT_DIR}/face.css ${arg_OUTPUT_DIR}/face.json)
    add_custom_command(OUTPUT ${outputs}
        COMMAND ${python} ${PSYTEST_CUT_FACE} ${arg_MODEL} ${PSYTEST_FACE} ${arg_OUTPUT_DIR}
            ${options}
        DEPENDS ${PSYTEST_CUT_FACE} ${PSYTEST_FACE} ${arg_MODEL} ${arg_EXTRA} ${arg_DEPENDS}
        COMMENT "Cutting the face into the page's pieces" VERBATIM)
    if(arg_OUTPUTS)
        set(${arg_OUTPUTS} ${outputs} PARENT_SCOPE)
    endif()
endfunction()
