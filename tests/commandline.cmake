# SPDX-License-Identifier: MIT
# Runs PROGRAM (through EMULATOR, where the build has one) with ARGUMENTS,
# separated by "|", and passes if it ends with STATUS (0, 1, or "failure": an
# exit status other than 0, not a crash) and what it writes to STREAM
# (stdout or stderr) matches EXPECT. Its stdout goes to OUTPUT instead where
# one is given (/dev/full: a write that fails).
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" arguments "${ARGUMENTS}")
set(redirect)
if(OUTPUT)
    set(redirect OUTPUT_FILE ${OUTPUT})
endif()
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${arguments} ${redirect}
    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
if(STATUS STREQUAL "failure")
    set(ended_well FALSE)
    if(status MATCHES "^[1-9][0-9]*$")
        set(ended_well TRUE)
    endif()
else()
    string(COMPARE EQUAL "${status}" "${STATUS}" ended_well)
endif()
if(NOT ended_well OR NOT "${${STREAM}}" MATCHES "${EXPECT}")
    message(FATAL_ERROR "${ARGUMENTS}: ended with ${status}, not ${STATUS}, or its ${STREAM} "
        "does not match ${EXPECT}\nstdout:\n${stdout}\nstderr:\n${stderr}")
endif()
