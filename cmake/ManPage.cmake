# SPDX-License-Identifier: MIT
# The manual page, made from what the program answers to --help and
# --version, so that the two say the same:
#   cmake -DPROGRAM=psytest -DSECTION=6 -DOUTPUT=psytest.6 -P ManPage.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --version failed: ${status}")
endif()
get_filename_component(name "${PROGRAM}" NAME_WE)
string(TOUPPER "${name}" title)

# --help: a usage line, the description up to a blank line, a heading, then
# one option a line: "  -h, --help  what it does".
string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
list(POP_FRONT lines)
set(description "")
set(options "")
set(part description)
foreach(line IN LISTS lines)
    if(part STREQUAL "description")
        if(line STREQUAL "")
            set(part heading)
        else()
            string(APPEND description "${line}\n")
        endif()
    elseif(part STREQUAL "heading")
        set(part options)
    elseif(line MATCHES "^  +(-[^ ].*[^ ])  +([^ ].*)$")
        string(REPLACE "-" "\\-" flags "${CMAKE_MATCH_1}")
        string(APPEND options ".TP\n.B ${flags}\n${CMAKE_MATCH_2}\n")
    endif()
endforeach()
if(NOT description OR NOT options)
    message(FATAL_ERROR "${PROGRAM} --help did not read as usage, description and options")
endif()
# The name line is the description up to its colon.
string(REGEX REPLACE "(：|:).*" "" summary "${description}")
string(STRIP "${summary}" summary)
# Chinese has no spaces to break lines at: its punctuation may end a line.
foreach(mark IN ITEMS "，" "、" "：" "。")
    string(REPLACE "${mark}" "${mark}\\:" description "${description}")
    string(REPLACE "${mark}" "${mark}\\:" options "${options}")
endforeach()

file(WRITE "${OUTPUT}" ".TH ${title} ${SECTION} \"\" \"${version}\"
.\\\" Lines of Chinese have no spaces to stretch: not justified.
.ad l
.SH NAME
${name} \\- ${summary}
.SH SYNOPSIS
.B ${name}
[\\fIoptions\\fR]
.SH DESCRIPTION
${description}.SH OPTIONS
${options}")
