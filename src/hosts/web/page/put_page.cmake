# Puts the page's files into FOLDER beside axisprobe.js and axisprobe.wasm: the page's
# script page.js made of its parts, in order (PARTS, the last the page's own), the other
# files as they are; and writes the service worker from WORKER with the page's version:
# a digest of every file it keeps, and each file's own digest.
#   cmake -DFOLDER=... -DFILES=a;b;... -DPARTS=a.js;...;page.js -DWORKER=sw.js.in -P put_page.cmake
foreach(file IN LISTS FILES)
    file(COPY ${file} DESTINATION ${FOLDER})
endforeach()

set(script "")
foreach(part IN LISTS PARTS)
    file(READ ${part} text)
    get_filename_component(name ${part} NAME)
    string(APPEND script "// ---- ${name}\n${text}\n")
endforeach()
file(WRITE ${FOLDER}/page.js "${script}")

# "NAME DIGEST" a line for each file, in the order the worker lists them; the version is
# the digest of those lines (tests/web checks the same sum).
set(names index.html page.css page.js axisprobe.js axisprobe.wasm axisprobe.svg)
set(lines "")
set(AXISPROBE_PAGE_DIGESTS "")
foreach(name IN LISTS names)
    file(SHA256 ${FOLDER}/${name} digest)
    string(APPEND lines "${name} ${digest}\n")
    if(AXISPROBE_PAGE_DIGESTS)
        string(APPEND AXISPROBE_PAGE_DIGESTS ",")
    endif()
    string(APPEND AXISPROBE_PAGE_DIGESTS "\n  '${name}': '${digest}'")
endforeach()
string(SHA256 version "${lines}")
string(SUBSTRING ${version} 0 16 AXISPROBE_PAGE_VERSION)
configure_file(${WORKER} ${FOLDER}/sw.js @ONLY)
