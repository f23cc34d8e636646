# SPDX-License-Identifier: MIT
# The README's dnf and pacman lines name what scripts/packages.txt marks for
# building and running, as the scripts print it.
# Usage: cmake -DTREE=DIR -P readme_packages.cmake
file(READ ${TREE}/README.md readme)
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
    string(FIND "${readme}" "\n${command} ${packages}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "README.md has no line '${command} ${packages}', "
            "which is what scripts/packages.txt marks build and run for ${family}")
    endif()
    message(STATUS "README: ${command} ${packages}")
endforeach()
