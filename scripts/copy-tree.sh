# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that build the program in another root.
# copy_tree FOLDER: the tree as git knows it (committed or not, ignored files
# left out), else all of it but the build directories, copied into FOLDER.
copy_tree() {
    local into=$1
    mkdir -p "$into"
    if git rev-parse --show-toplevel >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard |
            tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C "$into"
    else
        tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$into"
    fi
}
