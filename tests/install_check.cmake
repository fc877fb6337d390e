# cmake -DBUILD=... -DSOURCE=... -DVERSION=... -DBINDIR=... -DMANDIR=... -DDATADIR=...
#       -P install_check.cmake
# Installs the build into a fresh folder and checks that the program, its
# manual page, the example decks and the documents are where they belong,
# and that the installed program gives its version.
set(prefix ${BUILD}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status})")
endif()
set(expected ${BINDIR}/vorbelt ${MANDIR}/man1/vorbelt.1
             ${DATADIR}/vorbelt/README.md)
file(GLOB decks RELATIVE ${SOURCE}/examples ${SOURCE}/examples/*.dat)
if(NOT decks)
  message(FATAL_ERROR "no example decks in ${SOURCE}/examples")
endif()
foreach(deck ${decks})
  list(APPEND expected ${DATADIR}/vorbelt/examples/${deck})
endforeach()
file(GLOB docs RELATIVE ${SOURCE}/docs ${SOURCE}/docs/*)
foreach(doc ${docs})
  list(APPEND expected ${DATADIR}/vorbelt/docs/${doc})
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
execute_process(COMMAND ${prefix}/${BINDIR}/vorbelt --version
                OUTPUT_VARIABLE said RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT said STREQUAL "vorbelt ${VERSION}\n")
  message(FATAL_ERROR "the installed program says \"${said}\" (${status}), not vorbelt ${VERSION}")
endif()
file(REMOVE_RECURSE ${prefix})
