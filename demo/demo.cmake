# The demo game's boot disk, ${CMAKE_BINARY_DIR}/demo/ostra-demo.sap: the boot sector
# (boot.asm) on track 0 sector 1 and the game (breakout.asm, the same bytes as ROM bank 2 of
# the firmware, which firmware.cmake assembles) on track 1, written by the ostra-sap tool.
# The boot sector and the track's bytes are built in any case, beside the disk; a build
# without ostra-sap skips the disk with a message. Included from the top-level CMakeLists.txt.
set(OSTRA_DEMO_DIR ${CMAKE_BINARY_DIR}/demo)
file(MAKE_DIRECTORY ${OSTRA_DEMO_DIR})
file(GLOB OSTRA_DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.asm ${CMAKE_CURRENT_LIST_DIR}/*.inc)
set(OSTRA_DEMO_BOOT ${OSTRA_DEMO_DIR}/boot.bin)
set(OSTRA_DEMO_TRACK ${OSTRA_DEMO_DIR}/track1.bin)

# The boot sector at its address, and the game's track: its 4096 bytes from $0000 (the room
# that layout.inc gives it, PROGROOM).
foreach(part IN ITEMS "boot.asm;0x6200;256;${OSTRA_DEMO_BOOT}" "breakout.asm;0;4096;${OSTRA_DEMO_TRACK}")
  list(GET part 0 source)
  list(GET part 1 base)
  list(GET part 2 size)
  list(GET part 3 output)
  add_custom_command(OUTPUT ${output}
    COMMAND $<TARGET_FILE:ostra-asm> ${source} --base ${base} --size ${size} -o ${output}
    WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}
    DEPENDS ${OSTRA_DEMO_SOURCES} ${OSTRA_FIRMWARE_INCLUDES} ostra-asm
    COMMENT "Assembling the demo's ${source} for its disk"
    VERBATIM)
endforeach()
add_custom_target(ostra_demo ALL DEPENDS ${OSTRA_DEMO_BOOT} ${OSTRA_DEMO_TRACK})

# The disk, once every folder of the build is known (the tool may be defined after this file).
function(ostra_demo_disk)
  if(NOT TARGET ostra-sap)
    message(STATUS "ostra-demo.sap is not written: this build has no ostra-sap tool")
    return()
  endif()
  set(sap ${OSTRA_DEMO_DIR}/ostra-demo.sap)
  set(draft ${OSTRA_DEMO_DIR}/ostra-demo-draft.sap)
  add_custom_command(OUTPUT ${sap}
    COMMAND $<TARGET_FILE:ostra-sap> new ${draft} --force
    COMMAND $<TARGET_FILE:ostra-sap> put ${draft} --track 0 --sector 1 ${OSTRA_DEMO_BOOT}
    COMMAND $<TARGET_FILE:ostra-sap> put ${draft} --track 1 --sector 1 ${OSTRA_DEMO_TRACK}
    COMMAND ${CMAKE_COMMAND} -E rename ${draft} ${sap}
    DEPENDS ${OSTRA_DEMO_BOOT} ${OSTRA_DEMO_TRACK} ostra-sap
    COMMENT "Writing the demo's boot disk ostra-demo.sap"
    VERBATIM)
  add_custom_target(ostra_demo_disk ALL DEPENDS ${sap})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ostra_demo_disk)
