# Assembles the Windows zip (make windows): cmake -P with
#   -DEXE=vorbelt.exe -DSOURCE=<source tree> -DOUT=<folder> -DVERSION=X.Y.Z -DCMARK=<cmark>
# In OUT/vorbelt-VERSION-win64/: vorbelt.exe, the example decks, README.txt
# with CR LF line ends, and the documents converted from Markdown to HTML by
# cmark; then OUT/vorbelt-VERSION-win64.zip, zipped by CMake itself.
cmake_minimum_required(VERSION 3.20)
set(name vorbelt-${VERSION}-win64)
set(dir ${OUT}/${name})
file(REMOVE_RECURSE ${dir} ${OUT}/${name}.zip)
file(MAKE_DIRECTORY ${dir}/examples ${dir}/docs)
file(COPY ${EXE} DESTINATION ${dir})
file(GLOB decks ${SOURCE}/examples/*.dat)
file(COPY ${decks} DESTINATION ${dir}/examples)
file(COPY ${SOURCE}/docs/results.schema.json DESTINATION ${dir}/docs)

# README.txt: Notepad and every Windows editor read CR LF.
file(READ ${SOURCE}/cmake/windows/README.txt text)
string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${dir}/README.txt "${text}")

# One Markdown document as a whole HTML page; links to other documents
# (docs/cards.md) point at their HTML.
function(md_to_html md html title)
  execute_process(COMMAND ${CMARK} --to html ${md} OUTPUT_VARIABLE body RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmark could not convert ${md}")
  endif()
  string(REGEX REPLACE "href=\"([^\":#]*)\\.md\"" "href=\"\\1.html\"" body "${body}")
  string(REGEX REPLACE "href=\"([^\":#]*)\\.md#" "href=\"\\1.html#" body "${body}")
  file(WRITE ${html} "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<title>${title}</title>\n<style>body{max-width:50em;margin:1em auto;padding:0 1em;"
                     "font-family:sans-serif;line-height:1.4}pre,code{font-size:90%}"
                     "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:2px 6px}</style>\n"
                     "</head>\n<body>\n${body}</body>\n</html>\n")
endfunction()
md_to_html(${SOURCE}/README.md ${dir}/README.html "vorbelt ${VERSION}")
file(GLOB docs ${SOURCE}/docs/*.md)
foreach(md ${docs})
  get_filename_component(stem ${md} NAME_WE)
  md_to_html(${md} ${dir}/docs/${stem}.html "vorbelt: ${stem}")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/${name}.zip --format=zip ${name}
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not write ${OUT}/${name}.zip")
endif()
