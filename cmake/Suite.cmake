# SPDX-License-Identifier: MIT
# What every test of the suite gets, so that the suite's last test
# (leftovers) can tell what it left behind: its temporary files under
# tmp/NAME of the build tree (TMPDIR), a runtime folder of its own under
# runtime/NAME (XDG_RUNTIME_DIR, which the tests that start servers set
# themselves; Qt would make one in TMPDIR), and two marks in the environment,
# which every process it starts inherits: PSYTEST_SUITE (the build tree) and
# PSYTEST_TEST (its name); and PSYTEST_MODEL, the windows as the build
# describes them (model.json), where the build makes one, with tests/ on
# Python's path for its reader, tests/model.py. Call psytest_mark_suite() at the end of each
# folder that adds tests (cmake_language(DEFER CALL psytest_mark_suite)).
set(PSYTEST_SUITE_TMP ${CMAKE_BINARY_DIR}/tmp)
set(PSYTEST_SUITE_RUNTIME ${CMAKE_BINARY_DIR}/runtime)

function(psytest_mark_suite)
    if(WIN32 OR EMSCRIPTEN)
        return()
    endif()
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        if(test STREQUAL "leftovers")
            continue()
        endif()
        file(MAKE_DIRECTORY ${PSYTEST_SUITE_TMP}/${test} ${PSYTEST_SUITE_RUNTIME}/${test})
        file(CHMOD ${PSYTEST_SUITE_RUNTIME}/${test} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE
            OWNER_EXECUTE)
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
            "TMPDIR=set:${PSYTEST_SUITE_TMP}/${test}"
            "XDG_RUNTIME_DIR=set:${PSYTEST_SUITE_RUNTIME}/${test}"
            "PSYTEST_SUITE=set:${CMAKE_BINARY_DIR}" "PSYTEST_TEST=set:${test}")
        if(PSYTEST_MODEL_FILE)
            # tests/model.py reads it for any script of the suite in Python.
            set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                "PSYTEST_MODEL=set:${PSYTEST_MODEL_FILE}"
                "PYTHONPATH=path_list_prepend:${PROJECT_SOURCE_DIR}/tests")
        endif()
        set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED psytest_suite)
    endforeach()
endfunction()

# Where a tool that a test needs is missing, the test is left out with a
# warning; with PSYTEST_ALL_TESTS (on under CI=true) it stays in the suite as
# a test that fails, naming what is missing and its package, so that a
# machine short of a tool never passes with fewer tests.
if("$ENV{CI}" STREQUAL "true")
    set(psytest_all_tests_default ON)
else()
    set(psytest_all_tests_default OFF)
endif()
option(PSYTEST_ALL_TESTS "A test left out for a missing tool fails instead" ${psytest_all_tests_default})

# The Debian packages that scripts/packages.txt names for the programs given.
function(psytest_packages_of out)
    file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/packages.txt lines)
    set(packages)
    foreach(tool IN LISTS ARGN)
        set(package)
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "#.*" "" line "${line}")
            if(line MATCHES "^(build |run )?command ([^|]*)\\|([^|]*)\\|")
                separate_arguments(tools UNIX_COMMAND "${CMAKE_MATCH_2}")
                if(tool IN_LIST tools)
                    string(STRIP "${CMAKE_MATCH_3}" package)
                    break()
                endif()
            endif()
        endforeach()
        if(package)
            list(APPEND packages ${package})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES packages)
    string(REPLACE ";" " " packages "${packages}")
    set(${out} "${packages}" PARENT_SCOPE)
endfunction()

# psytest_left_out(NAMES TEST... MISSING WHAT [TOOLS PROGRAM...] [PACKAGES PACKAGE...])
# The tests NAMES cannot run here: WHAT is missing, which the TOOLS'
# packages (as scripts/packages.txt has them) or the PACKAGES bring.
function(psytest_left_out)
    cmake_parse_arguments(PARSE_ARGV 0 left "" "MISSING" "NAMES;TOOLS;PACKAGES")
    psytest_packages_of(packages ${left_TOOLS})
    string(REPLACE ";" " " named "${left_PACKAGES}")
    string(STRIP "${packages} ${named}" packages)
    string(REPLACE ";" ", " tests "${left_NAMES}")
    set(verb is)
    if(left_MISSING MATCHES ", ")
        set(verb are)
    endif()
    set(why "${left_MISSING} ${verb} missing (Debian: ${packages})")
    if(NOT PSYTEST_ALL_TESTS OR WIN32 OR EMSCRIPTEN)
        message(WARNING "${why}: no ${tests}")
        return()
    endif()
    message(WARNING "${why}: ${tests} will fail (PSYTEST_ALL_TESTS)")
    foreach(name IN LISTS left_NAMES)
        add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} "-DWHY=${why}"
            -P ${PROJECT_SOURCE_DIR}/tests/left_out.cmake)
    endforeach()
endfunction()
