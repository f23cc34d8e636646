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

# Every licence of what the folder carries, in licences/, and where the
# source of each part is (SOURCES.txt): the LGPL asks it for Qt.
function(psytest_install_licences)
    set(texts ${PROJECT_SOURCE_DIR}/resources/licences)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licences RENAME LICENSE.txt)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/fonts/ARPHICPL.TXT DESTINATION licences
        RENAME ARPHICPL.txt)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/translations/LICENSE.qttranslations
        DESTINATION licences RENAME qttranslations.txt)
    install(FILES ${texts}/LGPL-3.0.txt ${texts}/GPL-3.0.txt DESTINATION licences)

    # How Qt was built and the notices of the third-party code in it, as
    # scripts/windows.sh records them beside the Qt it builds.
    get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
    set(record ${qt_prefix}/psytest-source.txt)
    set(notices ${qt_prefix}/psytest-third-party.txt)
    foreach(file IN ITEMS ${record} ${notices})
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "${file} is missing: it tells which source Qt was built "
                                "from, which the packages must say (scripts/windows.sh writes it)")
        endif()
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${record} ${notices})
    configure_file(${notices} ${CMAKE_BINARY_DIR}/licences/Qt-third-party.txt COPYONLY)
    install(FILES ${CMAKE_BINARY_DIR}/licences/Qt-third-party.txt DESTINATION licences)
    file(STRINGS ${record} qt_source LIMIT_COUNT 1)
    file(STRINGS ${record} qt_options REGEX "^-")
    list(JOIN qt_options "\n    " QT_OPTIONS)
    if(NOT qt_source MATCHES "^qt6-base ([^ ]+)$")
        message(FATAL_ERROR "${record} names no Debian source package qt6-base VERSION")
    endif()
    set(QT_DEBIAN_VERSION ${CMAKE_MATCH_1})
    string(REPLACE "+" "%2B" QT_DEBIAN_VERSION_URL "${QT_DEBIAN_VERSION}")
    set(QT_VERSION ${Qt6Core_VERSION})

    set(RUNTIME_SOURCE "")
    if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
        install(FILES ${texts}/gcc-runtime-library-exception-3.1.txt ${texts}/winpthreads.txt
            DESTINATION licences)
        # The Debian packages the runtime's DLLs came from, and their sources.
        set(RUNTIME_SOURCE "The compiler's runtime, from Debian's packages:\n")
        foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
            get_filename_component(path "${path}" REALPATH)
            execute_process(COMMAND dpkg-query --search "${path}" OUTPUT_VARIABLE owner
                RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            if(NOT status EQUAL 0)
                message(FATAL_ERROR "no Debian package owns ${path}: the packages must say "
                                    "where the source of the compiler's runtime is")
            endif()
            string(REGEX REPLACE ":.*" "" owner "${owner}")
            execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}"
                ${owner} OUTPUT_VARIABLE source OUTPUT_STRIP_TRAILING_WHITESPACE)
            string(APPEND RUNTIME_SOURCE "    ${dll}: ${owner},\n"
                "        made from the source package ${source}\n")
        endforeach()
        string(APPEND RUNTIME_SOURCE [=[

libstdc++-6.dll and libgcc_s_seh-1.dll are GCC's runtime, under the GNU
General Public License version 3 (GPL-3.0.txt) with the GCC Runtime Library
Exception 3.1 (gcc-runtime-library-exception-3.1.txt); libwinpthread-1.dll
is mingw-w64's winpthreads (winpthreads.txt). Debian keeps the sources at
https://deb.debian.org/debian/pool/main/ and every earlier version at
https://snapshot.debian.org/ (`apt-get source NAME=VERSION` fetches one).
]=])
    endif()
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/licences/SOURCES.txt @ONLY CONTENT [=[
What this folder carries, under which licence, and where its source is
======================================================================

psytest.exe, psytest (心理測驗) @PROJECT_VERSION@: the MIT License (LICENSE.txt).
Its source: @PSYTEST_HOMEPAGE@
Built into it: the face the texts are drawn in, cut from AR PL UMing TW
(the Arphic Public License, ARPHICPL.txt), and Qt's translation of its own
texts into Traditional Chinese (the GPL version 3 with the Qt Company GPL
Exception 1.0, qttranslations.txt).

Qt @QT_VERSION@: Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms\qwindows.dll
and styles\qwindowsvistastyle.dll are the Qt toolkit, under the GNU Lesser
General Public License version 3 (LGPL-3.0.txt, which adds its permissions to
the GNU General Public License version 3, GPL-3.0.txt). You may replace them
with your own build of Qt @QT_VERSION@. The third-party code in them, with its
licences, is listed in Qt-third-party.txt.

They were built, unchanged, from Debian's source package qt6-base
@QT_DEBIAN_VERSION@ (Qt @QT_VERSION@ as Debian distributes it), which is at
    https://deb.debian.org/debian/pool/main/q/qt6-base/
    https://snapshot.debian.org/package/qt6-base/@QT_DEBIAN_VERSION_URL@/
(`apt-get source qt6-base=@QT_DEBIAN_VERSION@` on Debian fetches it), with
the cross-compiler mingw-w64, configured with:
    @QT_OPTIONS@
as scripts/windows.sh in psytest's source does.

For three years from the day you received this program, and for as long as
we distribute it, we will give anyone who asks, at @PSYTEST_EMAIL@, the
complete corresponding source code of these Qt libraries, on a medium
customarily used for software interchange, for no more than the cost of
sending it.

@RUNTIME_SOURCE@]=])
    install(FILES ${CMAKE_BINARY_DIR}/licences/SOURCES.txt DESTINATION licences)
endfunction()

psytest_install_runtime()
psytest_install_licences()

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
# The uninstaller leaves everything in place while the program runs, and says
# why: Windows keeps a running program's files, so it would remove only some.
# The program holds a mutex named psytest-running (app/main.cpp) while it
# runs. The check comes as the uninstaller opens (not in a silent one) and
# again before it removes anything; refused, it ends with status 2. (cpack
# reads the text once more as a quoted CMake string: no " is written.)
string(APPEND CPACK_NSIS_DEFINES [=[

!macro PSYTEST_REFUSE_WHILE_RUNNING
  StrCpy $1 psytest-running
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w r1) p .r0'
  StrCmp $0 0 psytest_not_running
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_OK|MB_ICONSTOP '心理測驗正在執行，無法解除安裝。請先關閉心理測驗的視窗，再解除安裝一次。' /SD IDOK
    SetErrorLevel 2
    Quit
  psytest_not_running:
!macroend
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.psytestGuiInit
Function un.psytestGuiInit
  !insertmacro PSYTEST_REFUSE_WHILE_RUNNING
FunctionEnd]=])
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!insertmacro PSYTEST_REFUSE_WHILE_RUNNING")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
