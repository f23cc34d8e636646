# SPDX-License-Identifier: MIT
# How the build reads CHANGELOG.md (cmake/Releases.cmake): a changelog it
# must refuse, with the reason, for each way one goes wrong, and one that
# it must turn into the metainfo's releases and the Debian changelog as
# written here. Usage: cmake -DSOURCE=TREE -P releases.cmake
cmake_minimum_required(VERSION 3.25)

if(DEFINED READ)
    # One reading, in a process of its own: a refusal ends it.
    include(${SOURCE}/cmake/Releases.cmake)
    psytest_read_releases(${READ})
    psytest_metainfo_releases(xml)
    psytest_debian_changelog(debian psytest "Maker <maker@example.com>")
    file(WRITE ${READ}.xml "${xml}")
    file(WRITE ${READ}.debian "${debian}")
    return()
endif()

set(failures "")
# A folder of this run's own: two suites on one build tree run it at once.
string(RANDOM LENGTH 10 run)
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
    set(WORK "$ENV{TMPDIR}/releases-${run}")
else()
    set(WORK "/tmp/psytest-releases-${run}")
endif()
function(expect_refused name reason text)
    file(WRITE ${WORK}/${name}.md "${text}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DREAD=${WORK}/${name}.md
        -P ${CMAKE_CURRENT_LIST_FILE} RESULT_VARIABLE status ERROR_VARIABLE error)
    string(REGEX REPLACE "[ \n]+" " " error "${error}")
    if(status EQUAL 0)
        string(APPEND failures "${name}: read, not refused\n")
    elseif(NOT error MATCHES "${reason}")
        string(APPEND failures "${name}: refused, but not for \"${reason}\": ${error}\n")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${WORK})
expect_refused(none "names no release" "# Changes\n\nNothing yet.\n")
expect_refused(heading "heading is" "## 1.0 (2026-12-22)\n\n- First.\n")
expect_refused(undated "heading is" "## 1.0.0\n\n- First.\n")
expect_refused(no_notes "release 1.0.0 has no notes" "## 1.0.0 (2026-12-22)\n\nSome words.\n")
expect_refused(last_no_notes "release 1.0.0 has no notes"
    "## 1.1.0 (2027-01-02)\n\n- Second.\n\n## 1.0.0 (2026-12-22)\n")
expect_refused(oldest_first "newest first"
    "## 1.0.0 (2026-12-22)\n\n- First.\n\n## 1.1.0 (2027-01-02)\n\n- Second.\n")
expect_refused(dates_backwards "is dated after"
    "## 1.1.0 (2026-12-01)\n\n- Second.\n\n## 1.0.0 (2026-12-22)\n\n- First.\n")
expect_refused(bad_month "has no date" "## 1.0.0 (2026-13-01)\n\n- First.\n")
expect_refused(unindented "continues indented"
    "## 1.0.0 (2026-12-22)\n\n- First,\ncontinued.\n")
expect_refused(long_line "too long for Debian"
    "## 1.0.0 (2026-12-22)\n\n- A note of a single line so long that Debian's changelog cannot hold it in eighty.\n")

# Two releases: a note over two lines, with Markdown, a semicolon, brackets
# and characters XML escapes; dates in January (the weekday's rule changes
# before March) and on a leap day.
file(WRITE ${WORK}/good.md [=[
# Changes

Words for readers only.

## 1.1.0 (2028-02-29)

- Test G counts [one letter with its accent] as one; `--help` says so
  in English & Chinese <at last>.
- A second note.

## 1.0.0 (2027-01-04)

- The first release.
]=])
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DREAD=${WORK}/good.md
    -P ${CMAKE_CURRENT_LIST_FILE} RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
    string(APPEND failures "good: refused: ${error}\n")
else()
    file(READ ${WORK}/good.md.xml xml)
    file(READ ${WORK}/good.md.debian debian)
    set(expected_xml [=[<releases>
    <release version="1.1.0" date="2028-02-29">
      <description>
        <ul>
          <li>Test G counts [one letter with its accent] as one; --help says so in English &amp; Chinese &lt;at last&gt;.</li>
          <li>A second note.</li>
        </ul>
      </description>
    </release>
    <release version="1.0.0" date="2027-01-04">
      <description>
        <ul>
          <li>The first release.</li>
        </ul>
      </description>
    </release>
  </releases>]=])
    set(expected_debian [=[psytest (1.1.0) unstable; urgency=low

  * Test G counts [one letter with its accent] as one; --help says so
    in English & Chinese <at last>.
  * A second note.

 -- Maker <maker@example.com>  Tue, 29 Feb 2028 12:00:00 +0000

psytest (1.0.0) unstable; urgency=low

  * The first release.

 -- Maker <maker@example.com>  Mon, 04 Jan 2027 12:00:00 +0000
]=])
    if(NOT xml STREQUAL expected_xml)
        string(APPEND failures "good: the metainfo's releases are\n${xml}\n")
    endif()
    if(NOT debian STREQUAL expected_debian)
        string(APPEND failures "good: the Debian changelog is\n${debian}\n")
    endif()
endif()

file(REMOVE_RECURSE ${WORK})
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "CHANGELOG.md is read as written, and refused where it goes wrong")
