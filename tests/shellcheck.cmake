# SPDX-License-Identifier: MIT
# Runs shellcheck over every shell script of TREE that git tracks: the files
# named *.sh, .ci/run, and any other whose first line starts bash or sh. Any
# finding, at shellcheck's default severity, fails. Sourced files are
# followed, found from the folder of the script that sources them
# (.shellcheckrc).
# Usage: cmake -DSHELLCHECK=shellcheck -DTREE=DIR -P shellcheck.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/tracked-files.cmake)
psytest_tracked_files(files "${TREE}" "*")
set(scripts)
foreach(file IN LISTS files)
    file(RELATIVE_PATH relative "${TREE}" "${file}")
    if(relative MATCHES "(^|/)([.]git|node_modules)/")
        # git's own hooks and npm's packages, in a tree that git does not list
        continue()
    elseif(relative MATCHES "[.]sh$" OR relative STREQUAL ".ci/run")
        list(APPEND scripts "${relative}")
    elseif(NOT IS_SYMLINK "${file}")
        file(READ "${file}" head LIMIT 80)
        if(head MATCHES "^#![^\n]*[/ ](ba)?sh[ \n]")
            list(APPEND scripts "${relative}")
        endif()
    endif()
endforeach()
if(NOT scripts)
    message(FATAL_ERROR "no shell scripts found in ${TREE}")
endif()

execute_process(COMMAND ${SHELLCHECK} --format=gcc ${scripts}
    WORKING_DIRECTORY "${TREE}" RESULT_VARIABLE result OUTPUT_VARIABLE found ERROR_VARIABLE said)
list(LENGTH scripts checked)
if(NOT result EQUAL 0 OR found OR said)
    string(REGEX MATCHALL "\n" lines "\n${found}")
    list(LENGTH lines count)
    math(EXPR count "${count} - 1")
    message("${found}${said}")
    message(FATAL_ERROR "shellcheck (exit ${result}) over ${checked} scripts: ${count} findings")
endif()
message(STATUS "${checked} shell scripts, shellcheck finds nothing")
