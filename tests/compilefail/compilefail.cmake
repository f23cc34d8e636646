# SPDX-License-Identifier: MIT
# Compiles SOURCE as the build compiles it (from COMMANDS, the compile
# database), with CASE defined, and passes if that fails with an error that
# matches EXPECT. With INCLUDE (a header of the tree, as its includes spell
# it) instead of CASE, SOURCE is compiled with that header included first,
# as if its first line included it, and the error must be that the header
# was not found: a file of SOURCE's layer cannot reach it. With FOREIGN (a
# header from outside the tree, such as Qt's <QObject>) the same, for a file
# that must compile without that library.
cmake_minimum_required(VERSION 3.25)

file(READ "${COMMANDS}" database)
string(JSON last LENGTH "${database}")
math(EXPR last "${last} - 1")
set(command "")
foreach(index RANGE ${last})
    string(JSON file GET "${database}" ${index} file)
    file(TO_CMAKE_PATH "${file}" file)
    if(file STREQUAL SOURCE)
        string(JSON command GET "${database}" ${index} command)
        string(JSON directory GET "${database}" ${index} directory)
        break()
    endif()
endforeach()
if(NOT command)
    message(FATAL_ERROR "${SOURCE} is not in ${COMMANDS}")
endif()
separate_arguments(arguments UNIX_COMMAND "${command}")
# Compile only, and leave the build's own object and dependency files alone.
set(compile "")
set(skip FALSE)
foreach(argument IN LISTS arguments)
    if(skip)
        set(skip FALSE)
    elseif(argument MATCHES "^-(o|MF|MT|MQ)$")
        set(skip TRUE)
    elseif(NOT argument MATCHES "^-(MD|MMD|c)$")
        list(APPEND compile "${argument}")
    endif()
endforeach()
if(DEFINED FOREIGN)
    # Not found for the right reason: the library is there, out of reach.
    set(found FALSE)
    foreach(folder IN LISTS FOREIGN_FOLDERS)
        if(EXISTS "${folder}/${FOREIGN}")
            set(found TRUE)
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "none of ${FOREIGN_FOLDERS} has ${FOREIGN}")
    endif()
    set(CASE "<${FOREIGN}> included")
    set(EXPECT "${FOREIGN}: No such file or directory|'${FOREIGN}' file not found")
    set(added -include ${FOREIGN})
elseif(DEFINED INCLUDE)
    # Not found for the right reason: the header is there, out of reach.
    if(NOT EXISTS "${TREE}/${INCLUDE}")
        message(FATAL_ERROR "${TREE} has no ${INCLUDE}")
    endif()
    set(CASE "${INCLUDE} included")
    string(REGEX REPLACE "([.+])" "\\\\\\1" header "${INCLUDE}")
    # GCC's words, then Clang's.
    set(EXPECT "${header}: No such file or directory|'${header}' file not found")
    set(added -include ${INCLUDE})
else()
    set(added -D${CASE})
endif()
execute_process(COMMAND ${compile} -fsyntax-only ${added}
    WORKING_DIRECTORY "${directory}" RESULT_VARIABLE result OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "${CASE} compiled")
endif()
if(NOT output MATCHES "${EXPECT}")
    message(FATAL_ERROR "${CASE} failed, but not with /${EXPECT}/:\n${output}")
endif()
message(STATUS "${CASE} does not compile, as it should not")
