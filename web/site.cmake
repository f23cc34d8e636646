# SPDX-License-Identifier: MIT
# Puts the site together in SITE (cmake -P), afresh: the files that change
# with a build under names that carry a digest of their content, the page
# and the service worker naming them, every text file with its gzip and
# brotli twins for a server that sends them (web/serve.py does).
#   PROGRAM  the folder of psytest.js and psytest.wasm
#   SOURCE   web/, with the page's templates, style and start-up script
#   FACE     the face's pieces, face.css and face.json (web/cut-face.py)
#   PLAIN    "source|name" pairs, "," between, copied as they are
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
set(files)

# Copies source to the site as base.DIGEST.extension; the name in variable.
function(digested source base extension variable)
    file(SHA256 ${source} digest)
    string(SUBSTRING ${digest} 0 12 digest)
    set(name ${base}.${digest}.${extension})
    configure_file(${source} ${SITE}/${name} COPYONLY)
    set(${variable} ${name} PARENT_SCOPE)
    set(files ${files} ${name} PARENT_SCOPE)
endfunction()

digested(${PROGRAM}/psytest.wasm psytest wasm PSYTEST_WASM)
digested(${PROGRAM}/psytest.js psytest js PSYTEST_PROGRAM_JS)
digested(${SOURCE}/start.js start js PSYTEST_START_JS)
digested(${SOURCE}/site.css site css PSYTEST_SITE_CSS)
if(DEFINED FACE)
    file(GLOB pieces RELATIVE ${FACE} ${FACE}/*.woff2)
    foreach(piece IN LISTS pieces)
        configure_file(${FACE}/${piece} ${SITE}/${piece} COPYONLY)
        list(APPEND files ${piece})
    endforeach()
    digested(${FACE}/face.css face css face)
    # The menu's piece, the first, is fetched at once beside the style.
    file(READ ${FACE}/face.json pieces)
    string(JSON first GET "${pieces}" pieces 0 file)
    set(PSYTEST_FACE_LINK "<link rel=\"preload\" href=\"${first}\" as=\"font\" type=\"font/woff2\" crossorigin>
<link rel=\"stylesheet\" href=\"${face}\">")
endif()

string(REPLACE "," ";" plain "${PLAIN}")
foreach(entry IN LISTS plain)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 source)
    list(GET entry 1 name)
    if(name MATCHES "\\.html$")
        # The pages beside the program name the style as its source is named.
        file(READ ${source} page)
        string(REPLACE "href=\"site.css\"" "href=\"${PSYTEST_SITE_CSS}\"" page "${page}")
        file(WRITE ${SITE}/${name} "${page}")
    else()
        configure_file(${source} ${SITE}/${name} COPYONLY)
    endif()
    list(APPEND files ${name})
endforeach()

configure_file(${SOURCE}/index.html.in ${SITE}/index.html @ONLY)
list(APPEND files index.html)

# The worker keeps every file of the site, in a cache named by a digest of them all.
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
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
list(APPEND files sw.js)

foreach(file IN LISTS files)
    if(file MATCHES "\\.(js|wasm|css|html|svg|txt|TXT|json|webmanifest)$")
        execute_process(COMMAND ${GZIP} -9 -n -k -f ${SITE}/${file} COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND ${BROTLI} -q 11 -f -k ${SITE}/${file} COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
