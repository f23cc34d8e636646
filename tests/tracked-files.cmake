# SPDX-License-Identifier: MIT
# psytest_tracked_files(OUT TREE PATTERN...): the files of TREE that git
# tracks and that match one of the patterns, read when the check runs, so
# that no folder can be left out. A tree that git does not know (an unpacked
# tarball, the copy in a chroot, or one git refuses as another user's) has
# them found by the same patterns under the whole tree instead, the build
# folders left out.
function(psytest_tracked_files out tree)
    set(files)
    find_program(GIT git)
    if(GIT)
        execute_process(COMMAND ${GIT} ls-files -- ${ARGN}
            WORKING_DIRECTORY "${tree}" RESULT_VARIABLE result OUTPUT_VARIABLE listed
            ERROR_QUIET)
        if(result EQUAL 0)
            string(REPLACE "\n" ";" listed "${listed}")
            foreach(file IN LISTS listed)
                # Deleted but not yet committed: nothing to check.
                if(file AND EXISTS "${tree}/${file}")
                    list(APPEND files "${tree}/${file}")
                endif()
            endforeach()
        endif()
    endif()
    if(NOT files)
        set(patterns)
        foreach(pattern IN LISTS ARGN)
            list(APPEND patterns "${tree}/${pattern}")
        endforeach()
        file(GLOB_RECURSE found ${patterns})
        foreach(file IN LISTS found)
            file(RELATIVE_PATH relative "${tree}" "${file}")
            if(NOT relative MATCHES "^build[^/]*/")
                list(APPEND files "${file}")
            endif()
        endforeach()
        message(STATUS "not a git work tree: checking the files found under ${tree}")
    endif()
    set(${out} ${files} PARENT_SCOPE)
endfunction()
