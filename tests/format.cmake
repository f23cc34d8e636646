# SPDX-License-Identifier: MIT
# Checks that every C++ file of TREE is formatted as CLANG_FORMAT formats it.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/tracked-files.cmake)
psytest_tracked_files(files "${TREE}" "*.cpp" "*.h")
if(NOT files)
    message(FATAL_ERROR "no C++ files found in ${TREE}")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "some files are not formatted as ${CLANG_FORMAT} formats them")
endif()
