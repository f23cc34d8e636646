# SPDX-License-Identifier: MIT
# On Windows the program carries what it loads: Qt's libraries and the
# platform plugin beside the executable (Qt looks for plugins in the program's
# own folder too), and the compiler's runtime. The zip is that folder; the
# installer puts it in Program Files with a Start-menu entry and an uninstaller.
#   cpack -G ZIP / cpack -G NSIS, in the build tree

function(psytest_install_runtime)
    foreach(target IN ITEMS Qt6::Core Qt6::Gui Qt6::Widgets)
        install(FILES $<TARGET_FILE:${target}> DESTINATION .)
    endforeach()
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
    if(TARGET Qt6::QWindowsVistaStylePlugin)
        install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
        foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
                message(FATAL_ERROR "the compiler's ${dll} was not found")
            endif()
            install(FILES ${path} DESTINATION .)
        endforeach()
    endif()
    # Stripped as the executable is: cpack asks for it.
    install(CODE "set(psytest_strip [[${CMAKE_STRIP}]])")
    install(CODE [[
        if(CMAKE_INSTALL_DO_STRIP AND psytest_strip)
            file(GLOB_RECURSE dlls "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/*.dll")
            foreach(dll IN LISTS dlls)
                execute_process(COMMAND ${psytest_strip} --strip-unneeded ${dll}
                    COMMAND_ERROR_IS_FATAL ANY)
            endforeach()
        endif()
    ]])
endfunction()

psytest_install_runtime()

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME psytest-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY psytest)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY psytest)
# The Start-menu entry, named as the menu window, with the program's own icon.
set(CPACK_PACKAGE_EXECUTABLES psytest 心理測驗)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME psytest.exe)
set(CPACK_NSIS_DISPLAY_NAME 心理測驗)
set(CPACK_NSIS_PACKAGE_NAME 心理測驗)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/icon.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/icon.ico)
set(CPACK_NSIS_URL_INFO_ABOUT ${PSYTEST_HOMEPAGE})
set(CPACK_NSIS_CONTACT ${PSYTEST_EMAIL})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer for the 64-bit program; Chinese names need it Unicode,
# as that target is.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
