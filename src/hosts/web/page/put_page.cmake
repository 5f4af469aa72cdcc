# Puts the page's files into FOLDER beside axisprobe.js and axisprobe.wasm, and writes the
# service worker from WORKER with the page's version: a digest of every file it keeps.
#   cmake -DFOLDER=... -DFILES=a;b;... -DWORKER=sw.js.in -P put_page.cmake
foreach(file IN LISTS FILES)
    file(COPY ${file} DESTINATION ${FOLDER})
endforeach()

# "NAME DIGEST" a line for each file, in the order the worker lists them; the version is
# the digest of those lines (tests/web checks the same sum).
set(names index.html page.css page.js axisprobe.js axisprobe.wasm axisprobe.svg)
set(lines "")
foreach(name IN LISTS names)
    file(SHA256 ${FOLDER}/${name} digest)
    string(APPEND lines "${name} ${digest}\n")
endforeach()
string(SHA256 version "${lines}")
string(SUBSTRING ${version} 0 16 AXISPROBE_PAGE_VERSION)
configure_file(${WORKER} ${FOLDER}/sw.js @ONLY)
