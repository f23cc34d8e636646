# SPDX-License-Identifier: MIT
# The manual page, made from what the program answers to --help and
# --version, so that the two say the same, in English or in Traditional
# Chinese (LANGUAGE=en or zh_TW):
#   cmake -DPROGRAM=psytest -DSECTION=6 -DLANGUAGE=en -DOUTPUT=psytest.6 -P ManPage.cmake
cmake_minimum_required(VERSION 3.25)

# What the program answers to ARGUMENT under the locale of LANGUAGE. The
# program chooses its language from the variables alone: no locale of the
# machine need be made for it.
function(answer argument language out)
    if(language STREQUAL "en")
        set(locale --unset=LANGUAGE --unset=LC_MESSAGES LC_ALL=C LANG=C)
    else()
        set(locale LANGUAGE=${language} LC_ALL=C.UTF-8 LANG=C.UTF-8)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${locale} ${PROGRAM} ${argument}
        OUTPUT_VARIABLE answer RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ${argument} failed: ${status}")
    endif()
    set(${out} "${answer}" PARENT_SCOPE)
endfunction()

answer(--version en version)
string(STRIP "${version}" version)
get_filename_component(name "${PROGRAM}" NAME_WE)
string(TOUPPER "${name}" title)

# The page's sections, from --help in LANGUAGE: a usage line, the description
# up to a blank line, a heading, then one option a line:
# "  -h, --help  what it does".
function(page_body language out)
    answer(--help ${language} help)
    string(REPLACE ";" "\\;" help "${help}")
    string(REPLACE "\n" ";" lines "${help}")
    list(POP_FRONT lines usage)
    # "Usage: psytest [options]": the word for the options, in its language.
    set(word options)
    if(usage MATCHES "\\[([^]]+)\\]")
        set(word "${CMAKE_MATCH_1}")
    endif()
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
    set(adjust "")
    if(NOT language STREQUAL "en")
        # Chinese has no spaces to break lines at, nor to stretch: its
        # punctuation may end a line, and lines are not justified.
        set(adjust ".ad l\n")
        foreach(mark IN ITEMS "，" "、" "：" "。")
            string(REPLACE "${mark}" "${mark}\\:" description "${description}")
            string(REPLACE "${mark}" "${mark}\\:" options "${options}")
        endforeach()
    endif()
    set(${out} "${adjust}.SH NAME
${name} \\- ${summary}
.SH SYNOPSIS
.B ${name}
[\\fI${word}\\fR]
.SH DESCRIPTION
${description}.SH OPTIONS
${options}" PARENT_SCOPE)
endfunction()

set(heading ".TH ${title} ${SECTION} \"\" \"${version}\"\n")
page_body(en english)
if(LANGUAGE STREQUAL "en")
    file(WRITE "${OUTPUT}" "${heading}${english}")
else()
    page_body(${LANGUAGE} translated)
    # Chinese shows only on a device that has its characters: man under a
    # UTF-8 locale. Elsewhere (LANG=C, man -t) troff would warn of every
    # character and print none: the page reads as the English one there.
    # groff's macros for a page under a Chinese locale name no manual for
    # the heading's centre, and warn: the page names its own, in the
    # device's language too.
    if(NOT SECTION EQUAL 6)
        message(FATAL_ERROR "no manual's title for section ${SECTION}")
    endif()
    string(REGEX REPLACE "\n$" " \"\\\\*[psytest-manual]\"\n" heading "${heading}")
    file(WRITE "${OUTPUT}" "'\\\" -*- coding: UTF-8 -*-
.ie '\\*[.T]'utf8' .ds psytest-manual 遊戲手冊
.el .ds psytest-manual Games Manual
${heading}.ie '\\*[.T]'utf8' \\{\\
${translated}.\\}
.el \\{\\
${english}.\\}
")
endif()
