# Checks that every C++ file of TREE is formatted as CLANG_FORMAT formats it.
# The files are those git tracks, read when the test runs, so that no folder
# can be left out. A tree that git does not know (an unpacked tarball, the
# copy in a chroot, or one git refuses as another user's) has its C++ files
# found under the folders that hold them instead.
cmake_minimum_required(VERSION 3.25)

set(files)
find_program(GIT git)
if(GIT)
    execute_process(COMMAND ${GIT} ls-files -- "*.cpp" "*.h"
        WORKING_DIRECTORY "${TREE}" RESULT_VARIABLE result OUTPUT_VARIABLE listed
        ERROR_QUIET)
    if(result EQUAL 0)
        string(REPLACE "\n" ";" listed "${listed}")
        foreach(file IN LISTS listed)
            # Deleted but not yet committed: nothing to check.
            if(file AND EXISTS "${TREE}/${file}")
                list(APPEND files "${TREE}/${file}")
            endif()
        endforeach()
    endif()
endif()
if(NOT files)
    set(patterns)
    foreach(folder IN ITEMS toolkit shell single_question multi_step app tests bench cmake)
        list(APPEND patterns "${TREE}/${folder}/*.cpp" "${TREE}/${folder}/*.h")
    endforeach()
    file(GLOB_RECURSE files ${patterns})
    message(STATUS "not a git work tree: checking the files found under the source folders")
endif()
if(NOT files)
    message(FATAL_ERROR "no C++ files found in ${TREE}")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "some files are not formatted as ${CLANG_FORMAT} formats them")
endif()
