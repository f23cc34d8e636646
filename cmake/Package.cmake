# SPDX-License-Identifier: MIT
# A Debian package (elsewhere a tarball, on Windows a zip and an installer) of
# what `cmake --install` puts in place:
#   cpack --config build/CPackConfig.cmake -B build/package
set(CPACK_PACKAGE_NAME psytest)
set(CPACK_PACKAGE_VENDOR "${PSYTEST_ORGANISATION}")
set(CPACK_PACKAGE_CONTACT "${PSYTEST_ORGANISATION} <${PSYTEST_EMAIL}>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PSYTEST_HOMEPAGE})
psytest_copyright(psytest_copyright_file)
set(CPACK_RESOURCE_FILE_LICENSE ${psytest_copyright_file})
set(CPACK_STRIP_FILES ON)

# The .deb takes its dependencies from Debian's own tool; where that is
# missing (other distributions) a tarball of the same files is made instead.
if(UNIX AND NOT APPLE)
    find_program(PSYTEST_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(PSYTEST_DPKG_SHLIBDEPS)
        set(CPACK_GENERATOR DEB)
    else()
        set(CPACK_GENERATOR TGZ)
    endif()
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binary; the face the texts are drawn in is in it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack puts the summary above this text.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "psytest (心理測驗) offers ten light-hearted psychology tests in
Traditional Chinese. Pick a test from the menu, answer its questions and read
what your answers say about your character, your view of love and the partner
you would choose. The tests are meant for fun, not as an assessment.

The program reads and writes no files and uses no network.")

if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/Windows.cmake)
endif()
include(CPack)
