# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Shared by the package tests: the licence texts a Windows folder of the
# program must carry, each the same as its source, and the note on where the
# sources are. Source it, then: check_licences FOLDER BUILD_DIR

licences_source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

check_licences() {
    local folder=$1 build=$2 name source
    # Each text in licences/, and what it is the same as.
    local texts=(
        "LICENSE.txt:$licences_source/LICENSE"
        "ARPHICPL.txt:$licences_source/resources/fonts/ARPHICPL.TXT"
        "qttranslations.txt:$licences_source/resources/translations/LICENSE.qttranslations"
        "LGPL-3.0.txt:$licences_source/resources/licences/LGPL-3.0.txt"
        "GPL-3.0.txt:$licences_source/resources/licences/GPL-3.0.txt"
        "gcc-runtime-library-exception-3.1.txt:$licences_source/resources/licences/gcc-runtime-library-exception-3.1.txt"
        "winpthreads.txt:$licences_source/resources/licences/winpthreads.txt"
        "SOURCES.txt:$build/licences/SOURCES.txt"
        "Qt-third-party.txt:$build/licences/Qt-third-party.txt"
    )
    for entry in "${texts[@]}"; do
        name=${entry%%:*} source=${entry#*:}
        [[ -f "$folder/licences/$name" ]] || fail "no licences\\$name in $folder"
        cmp -s "$folder/licences/$name" "$source" || fail "licences\\$name is not $source"
    done
    # Every DLL the folder carries is named in the note, with its licence.
    local dll
    while read -r dll; do
        grep -qF "${dll##*/}" "$folder/licences/SOURCES.txt" ||
            fail "licences\\SOURCES.txt does not name ${dll##*/}"
    done < <(find "$folder" -name '*.dll')
    # The third-party code in Qt: its notices, from Qt's own source.
    grep -qF 'FreeType' "$folder/licences/Qt-third-party.txt" ||
        fail "licences\\Qt-third-party.txt does not have FreeType's notice"
    # Qt's source: the exact package, where it is kept, and the offer.
    grep -qE 'qt6-base=[0-9]' "$folder/licences/SOURCES.txt" ||
        fail "licences\\SOURCES.txt names no version of qt6-base"
    grep -qF 'https://snapshot.debian.org/package/qt6-base/' "$folder/licences/SOURCES.txt" ||
        fail "licences\\SOURCES.txt says not where Qt's source is kept"
    grep -qF 'For three years' "$folder/licences/SOURCES.txt" ||
        fail "licences\\SOURCES.txt makes no offer of Qt's source"
    say "every licence text is in ${folder##*/}/licences"
}
