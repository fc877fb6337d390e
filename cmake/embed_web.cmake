# Writes OUT, a C++ source holding the page's scripts and style sheet as
# character arrays (run at build time: building vorbelt needs no node).
#   cmake -DOUT=... -DRENDER=... -DPAGE_JS=... -DPAGE_CSS=... -P embed_web.cmake
set(text "// Generated from web/ by cmake/embed_web.cmake; do not edit.\n#include \"html/assets.h\"\n")
foreach(pair "kRenderScript;${RENDER}" "kPageScript;${PAGE_JS}" "kPageStyle;${PAGE_CSS}")
  list(GET pair 0 name)
  list(GET pair 1 file)
  file(READ "${file}" body)
  string(TOLOWER "${body}" lower)
  string(FIND "${lower}" "</script" at1)
  string(FIND "${lower}" "</style" at2)
  string(FIND "${body}" ")web\"" at3)
  if(NOT at1 EQUAL -1 OR NOT at2 EQUAL -1 OR NOT at3 EQUAL -1)
    message(FATAL_ERROR "${file} holds text that would end its element or its string")
  endif()
  string(APPEND text "extern const char ${name}[] = R\"web(${body})web\";\n")
endforeach()
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
