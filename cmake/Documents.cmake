# SPDX-License-Identifier: MIT
# The manual page and the changelog (from CHANGELOG.md), as a Debian system
# keeps them: in section 6 with the games, and compressed with gzip -9n.
function(psytest_documents target)
    if(APPLE OR NOT UNIX)
        return()
    endif()
    find_program(GZIP gzip REQUIRED)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/changelog.txt)
    set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog)
    psytest_debian_changelog(text ${PROJECT_NAME} "${PSYTEST_ORGANISATION} <${PSYTEST_EMAIL}>")
    file(CONFIGURE OUTPUT ${source} CONTENT "@text@" @ONLY)
    set(outputs ${changelog}.gz)
    add_custom_command(OUTPUT ${changelog}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${changelog}
        COMMAND ${GZIP} -9nf ${changelog}
        DEPENDS ${source}
        COMMENT "Compressing the changelog"
        VERBATIM)
    install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

    # The page is made by running the program: not when it is built for another system.
    if(NOT CMAKE_CROSSCOMPILING)
        set(manual ${CMAKE_CURRENT_BINARY_DIR}/${target}.6)
        add_custom_command(OUTPUT ${manual}.gz
            COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                    ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DSECTION=6
                    -DOUTPUT=${manual} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
            COMMAND ${GZIP} -9nf ${manual}
            DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
            COMMENT "Writing the manual page from ${target} --help"
            VERBATIM)
        list(APPEND outputs ${manual}.gz)
        install(FILES ${manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    endif()
    add_custom_target(${target}_documents ALL DEPENDS ${outputs})
endfunction()
