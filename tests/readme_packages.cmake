# SPDX-License-Identifier: MIT
# The dnf and pacman lines of the developers' guide name what
# scripts/packages.txt marks for building and running, as the scripts print
# it; and no line of the README or of docs/ names another set.
# Usage: cmake -DTREE=DIR -P readme_packages.cmake
set(guide docs/development.md)
file(GLOB documents RELATIVE ${TREE} ${TREE}/docs/*.md)
list(PREPEND documents README.md)
foreach(row IN ITEMS "fedora=sudo dnf install" "arch=sudo pacman -S --needed")
    string(REPLACE "=" ";" row "${row}")
    list(GET row 0 family)
    list(GET row 1 command)
    execute_process(COMMAND bash ${TREE}/scripts/install-packages.sh readme --list ${family} --run
            ${TREE}/scripts/packages.txt
        OUTPUT_VARIABLE packages OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR packages STREQUAL "")
        message(FATAL_ERROR "install-packages.sh --list ${family} failed (${status})")
    endif()
    set(expected "${command} ${packages}")
    foreach(document IN LISTS documents)
        file(STRINGS ${TREE}/${document} lines REGEX "^${command} ")
        foreach(line IN LISTS lines)
            if(NOT line STREQUAL expected)
                message(FATAL_ERROR "${document} has '${line}', but scripts/packages.txt marks "
                    "build and run for ${family} as '${expected}'")
            endif()
        endforeach()
        if(document STREQUAL guide AND NOT lines)
            message(FATAL_ERROR "${guide} has no line '${expected}', "
                "which is what scripts/packages.txt marks build and run for ${family}")
        endif()
    endforeach()
    message(STATUS "${guide}: ${expected}")
endforeach()
