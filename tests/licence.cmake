# SPDX-License-Identifier: MIT
# Checks that every source file of TREE names its licence in one of its first
# three lines (after a #! line, say), as "SPDX-License-Identifier: MIT".
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/tracked-files.cmake)
psytest_tracked_files(files "${TREE}" "*.cpp" "*.h" "*.h.in" "*.rc.in" "*.sh" "*.py" "*.cmake"
    "*.js" "*.js.in" "*.mjs" "*.html" "*.html.in" "*.css" "*CMakeLists.txt" ".ci/run")
if(NOT files)
    message(FATAL_ERROR "no source files found in ${TREE}")
endif()

set(unnamed)
foreach(file IN LISTS files)
    file(STRINGS "${file}" head LIMIT_COUNT 3)
    if(NOT head MATCHES "SPDX-License-Identifier: MIT")
        file(RELATIVE_PATH relative "${TREE}" "${file}")
        list(APPEND unnamed "${relative}")
    endif()
endforeach()
if(unnamed)
    list(JOIN unnamed "\n  " unnamed)
    message(FATAL_ERROR "no SPDX licence line at the top of:\n  ${unnamed}")
endif()
list(LENGTH files checked)
message(STATUS "${checked} files name their licence")
