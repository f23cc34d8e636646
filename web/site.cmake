# SPDX-License-Identifier: MIT
# The two site files that are made from other built files (cmake -P):
#   MODE=page    IN to OUT, with the size of WASM for the progress bar
#   MODE=worker  IN to OUT, with FILES ("|" between) and a digest of them in SITE
cmake_minimum_required(VERSION 3.25)

if(MODE STREQUAL "page")
    file(SIZE ${WASM} PSYTEST_WASM_SIZE)
    # Megabytes with one decimal, rounded.
    math(EXPR tenths "(${PSYTEST_WASM_SIZE} + 50000) / 100000")
    math(EXPR whole "${tenths} / 10")
    math(EXPR decimal "${tenths} % 10")
    set(PSYTEST_WASM_MB ${whole}.${decimal})
    configure_file(${IN} ${OUT} @ONLY)
elseif(MODE STREQUAL "worker")
    string(REPLACE "|" ";" files "${FILES}")
    set(digests)
    set(names "\"./\"")
    foreach(file IN LISTS files)
        file(SHA256 ${SITE}/${file} digest)
        string(APPEND digests "${file} ${digest}\n")
        string(APPEND names ", \"${file}\"")
    endforeach()
    string(SHA256 digest "${digests}")
    string(SUBSTRING ${digest} 0 16 PSYTEST_SITE_DIGEST)
    set(PSYTEST_SITE_FILES ${names})
    configure_file(${IN} ${OUT} @ONLY)
else()
    message(FATAL_ERROR "site.cmake: MODE is page or worker, not '${MODE}'")
endif()
