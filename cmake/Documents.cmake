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

    # The pages are made by running the program: not when it is built for
    # another system. English is the page of every locale; man finds the
    # Chinese one under a Chinese locale. In the build they lie as they are
    # installed, for MANPATH=build/app/man.
    if(NOT CMAKE_CROSSCOMPILING)
        foreach(language IN ITEMS en zh_TW)
            set(folder man6)
            if(NOT language STREQUAL "en")
                set(folder ${language}/man6)
            endif()
            set(manual ${CMAKE_CURRENT_BINARY_DIR}/man/${folder}/${target}.6)
            add_custom_command(OUTPUT ${manual}.gz
                COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                        ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DSECTION=6
                        -DLANGUAGE=${language} -DOUTPUT=${manual}
                        -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
                COMMAND ${GZIP} -9nf ${manual}
                DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
                COMMENT "Writing the ${language} manual page from ${target} --help"
                VERBATIM)
            list(APPEND outputs ${manual}.gz)
            install(FILES ${manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${folder})
        endforeach()
        set_property(GLOBAL PROPERTY psytest_manual_pages ${CMAKE_CURRENT_BINARY_DIR}/man)
    endif()
    add_custom_target(${target}_documents ALL DEPENDS ${outputs})
endfunction()
