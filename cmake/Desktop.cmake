# SPDX-License-Identifier: MIT
# How the program meets each desktop. Linux: a menu entry, the icon theme's
# icons and software-centre data; Windows: the icon and version resource;
# macOS: the bundle's icon and identity. Every bitmap icon but the committed
# .ico is rendered from icon.svg by the build.

set(PSYTEST_ICON_SIZES 16 32 48 64 128 256)

# The desktop entry, the icons and the metainfo are all named by this id.
function(psytest_check_app_id)
    set(part "[A-Za-z_][A-Za-z0-9_]*")
    if(NOT PSYTEST_APP_ID MATCHES "^${part}\\.${part}(\\.${part})+$")
        message(FATAL_ERROR "PSYTEST_APP_ID must be a reverse-DNS name such as "
                            "com.example.psytest, got '${PSYTEST_APP_ID}'")
    endif()
endfunction()

# The program's licence, then those of the face and of Qt's translations
# built into it, as one file.
function(psytest_copyright out_var)
    set(program ${PROJECT_SOURCE_DIR}/LICENSE)
    set(face ${PROJECT_SOURCE_DIR}/resources/fonts/ARPHICPL.TXT)
    set(translations ${PROJECT_SOURCE_DIR}/resources/translations/LICENSE.qttranslations)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${program} ${face} ${translations})
    file(READ ${program} PROGRAM_LICENCE)
    file(READ ${face} FACE_LICENCE)
    file(READ ${translations} TRANSLATIONS_LICENCE)
    # A Debian system has the GPL's text: the licence refers to it there.
    set(gpl /usr/share/common-licenses/GPL-3)
    set(gpl_follows "The complete text of the GNU General Public License version 3 follows.")
    string(FIND "${TRANSLATIONS_LICENCE}" "${gpl_follows}" at)
    if(UNIX AND NOT APPLE AND EXISTS ${gpl} AND at GREATER 0)
        string(SUBSTRING "${TRANSLATIONS_LICENCE}" 0 ${at} TRANSLATIONS_LICENCE)
        string(APPEND TRANSLATIONS_LICENCE "On Debian systems, the complete text of the GNU General "
            "Public License version 3 can be found in ${gpl}.\n")
    endif()
    set(copyright ${CMAKE_CURRENT_BINARY_DIR}/copyright)
    file(CONFIGURE OUTPUT ${copyright} @ONLY CONTENT [=[psytest

@PROGRAM_LICENCE@
The face the texts are drawn in, built into the program, is cut from
AR PL UMing TW, version 0.2.20080216.1 (CJK Unifonts, Debian's
fonts-arphic-uming) by resources/make-font.py.
Copyright (C) 1999 Arphic Technology Co., Ltd.; modified by Arne Goetje
(http://www.freedesktop.org/wiki/Software/CJKUnifonts).
It is under the Arphic Public License:

@FACE_LICENCE@

Qt's own texts in Traditional Chinese, built into the program, are Qt's
translation resources/translations/qtbase_zh_TW.qm:

@TRANSLATIONS_LICENCE@]=])
    set(${out_var} ${copyright} PARENT_SCOPE)
endfunction()

# The software centres show this picture of the menu: screenshots/menu.png
# resolved against the home page, as a link on that page would be.
function(psytest_screenshot_url out_var)
    string(REGEX REPLACE "[?#].*" "" page "${PSYTEST_HOMEPAGE}")
    if(page MATCHES "^https?://[^/]+$")
        set(base "${page}/")
    else()
        string(FIND "${page}" "/" slash REVERSE)
        math(EXPR length "${slash} + 1")
        string(SUBSTRING "${page}" 0 ${length} base)
    endif()
    set(${out_var} "${base}screenshots/menu.png" PARENT_SCOPE)
endfunction()

function(psytest_desktop_integration target)
    psytest_check_app_id()
    set(packaging ${PROJECT_SOURCE_DIR}/packaging)

    if(WIN32)
        set(PSYTEST_ICO ${PROJECT_SOURCE_DIR}/resources/icon.ico)
        configure_file(${packaging}/psytest.rc.in ${CMAKE_CURRENT_BINARY_DIR}/psytest.rc @ONLY)
        target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/psytest.rc)
        return()
    endif()

    find_program(RSVG_CONVERT rsvg-convert)
    if(NOT RSVG_CONVERT)
        message(FATAL_ERROR "rsvg-convert renders the icons; install librsvg2-bin (Debian) "
                            "or librsvg (Homebrew)")
    endif()
    set(svg ${PROJECT_SOURCE_DIR}/resources/icon.svg)
    set(pngs)
    foreach(size IN LISTS PSYTEST_ICON_SIZES)
        set(dir ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps)
        set(png ${dir}/${PSYTEST_APP_ID}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --format png
                    --output ${png} ${svg}
            DEPENDS ${svg}
            COMMENT "Rendering the ${size} px icon"
            VERBATIM)
        list(APPEND pngs ${png})
    endforeach()

    if(APPLE)
        find_program(ICONUTIL iconutil REQUIRED)
        set(iconset ${CMAKE_CURRENT_BINARY_DIR}/psytest.iconset)
        set(icns ${CMAKE_CURRENT_BINARY_DIR}/psytest.icns)
        # iconutil knows each picture by its size in points and its scale.
        set(copies)
        foreach(entry 16:16x16 32:16x16@2x 32:32x32 64:32x32@2x 128:128x128 256:128x128@2x
                      256:256x256)
            string(REPLACE ":" ";" entry "${entry}")
            list(GET entry 0 size)
            list(GET entry 1 name)
            list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy
                ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps/${PSYTEST_APP_ID}.png
                ${iconset}/icon_${name}.png)
        endforeach()
        add_custom_command(OUTPUT ${icns}
            COMMAND ${CMAKE_COMMAND} -E rm -rf ${iconset}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${iconset}
            ${copies}
            COMMAND ${ICONUTIL} -c icns -o ${icns} ${iconset}
            DEPENDS ${pngs}
            COMMENT "Making the bundle icon"
            VERBATIM)
        set_source_files_properties(${icns} PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
        target_sources(${target} PRIVATE ${icns})
        set_target_properties(${target} PROPERTIES
            MACOSX_BUNDLE_BUNDLE_NAME "心理測驗"
            MACOSX_BUNDLE_GUI_IDENTIFIER ${PSYTEST_APP_ID}
            MACOSX_BUNDLE_ICON_FILE psytest.icns
            MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
            MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
            MACOSX_BUNDLE_COPYRIGHT "Copyright (c) 2026 The psytest developers, MIT License")
        return()
    endif()

    add_custom_target(psytest_icons ALL DEPENDS ${pngs})
    # No libraries of our own are installed, so the program needs no search path.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "")
    set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    foreach(size png IN ZIP_LISTS PSYTEST_ICON_SIZES pngs)
        install(FILES ${png} DESTINATION ${icons}/${size}x${size}/apps)
    endforeach()
    install(FILES ${svg} DESTINATION ${icons}/scalable/apps RENAME ${PSYTEST_APP_ID}.svg)

    # The home page goes into XML; the configure-time check leaves '&' possible.
    string(REPLACE "&" "&amp;" PSYTEST_HOMEPAGE "${PSYTEST_HOMEPAGE}")
    # The maker is named by its domain, reversed: the application's id without the program.
    string(REGEX REPLACE "\\.[^.]+$" "" PSYTEST_ORGANISATION_ID "${PSYTEST_APP_ID}")
    string(REPLACE "&" "&amp;" PSYTEST_ORGANISATION_XML "${PSYTEST_ORGANISATION}")
    string(REPLACE "<" "&lt;" PSYTEST_ORGANISATION_XML "${PSYTEST_ORGANISATION_XML}")
    psytest_metainfo_releases(PSYTEST_METAINFO_RELEASES)
    psytest_screenshot_url(PSYTEST_SCREENSHOT)
    set(desktop ${CMAKE_CURRENT_BINARY_DIR}/${PSYTEST_APP_ID}.desktop)
    set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${PSYTEST_APP_ID}.metainfo.xml)
    configure_file(${packaging}/psytest.desktop.in ${desktop} @ONLY)
    configure_file(${packaging}/psytest.metainfo.xml.in ${metainfo} @ONLY)
    install(FILES ${desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    psytest_copyright(copyright)
    install(FILES ${copyright} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endfunction()
