# What `cmake --install` puts under the prefix and `cpack -G DEB` packs: the programs, their
# man pages, the desktop entry and its icons, the README and docs/. Included from the top-level
# CMakeLists.txt once every program's target is defined.
include(GNUInstallDirs)

# Every program of the project; `cmake --build build --target programs` builds them all and
# nothing of the tests.
set(OSTRA_PROGRAMS)
foreach(program ostra ostra-asm ostra-sap ostra-vectors ostra-bench)
  if(TARGET ${program})
    list(APPEND OSTRA_PROGRAMS ${program})
  endif()
endforeach()
# Every program lands in the build folder itself, side by side as an installed system has them
# in one bin/.
set_target_properties(${OSTRA_PROGRAMS} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_custom_target(programs)
add_dependencies(programs ${OSTRA_PROGRAMS})
install(TARGETS ${OSTRA_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Man pages, compressed as Debian keeps them: ostra in section 6 (games), the tools in 1.
set(OSTRA_MAN_PAGES ostra.6 ostra-asm.1)
if(TARGET ostra-sap)
  list(APPEND OSTRA_MAN_PAGES ostra-sap.1)
endif()
set(OSTRA_MAN_DIR ${CMAKE_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${OSTRA_MAN_DIR})
set(OSTRA_MAN_FILES)
foreach(page ${OSTRA_MAN_PAGES})
  set(source ${CMAKE_CURRENT_LIST_DIR}/man/${page})
  set(packed ${OSTRA_MAN_DIR}/${page}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${source} ${packed}
    DEPENDS ${source}
    COMMENT "Compressing man page ${page}"
    VERBATIM)
  string(REGEX MATCH "[0-9]$" section ${page})
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  list(APPEND OSTRA_MAN_FILES ${packed})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${OSTRA_MAN_FILES})
add_dependencies(programs man_pages)

# The desktop entry and its icons (drawn by dist/icons/draw_icons.py).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/ostra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/ostra-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ostra.png)
endforeach()

# The documents, laid out as in the repository so that the README's links hold.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.jpg" PATTERN "*.svg")

# The Debian package: cpack -G DEB in the build folder. Its dependencies are the libraries
# the programs link (Allegro, its loadpng add-on, ...), found by dpkg-shlibdeps (dpkg-dev).
set(OSTRA_PACKAGE_CONTACT "Ostra developers <ostra@example.org>" CACHE STRING
    "The Debian package's Maintainer field")
set(CPACK_PACKAGE_NAME ostra)
set(CPACK_PACKAGE_VENDOR Ostra)
set(CPACK_PACKAGE_CONTACT "${OSTRA_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "emulator of the Thomson TO8 home computer")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
Ostra emulates the Thomson TO8, the French 8-bit home computer built around
the Motorola MC6809E: its processor, display modes, keyboard, mouse and light
pen, sound, floppy disks (SAP images), cassettes (K7) and cartridges (M7),
with a debugger. It runs the TO8's own ROM images or a firmware of its own.
The package also holds the MC6809 assembler ostra-asm and the other tools.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
