# Ostra's built-in firmware: the six ROM images assembled from firmware/*.asm by ostra-asm
# into ${CMAKE_BINARY_DIR}/firmware, each with its symbol file (to8mon1.sym beside to8mon1.rom:
# the addresses of the routines and tables, for debugging and for the tests), then written
# into a C++ source (embed.cmake) that ostra_program compiles, so that the program needs no file
# beside it. The first line of each
# source gives the assembler's range arguments:  ; ostra-asm: --base 0xE000 --size 8192
# Included from the top-level CMakeLists.txt, in the folder of the target that compiles the
# generated source.
set(OSTRA_FIRMWARE_DIR ${CMAKE_BINARY_DIR}/firmware)
file(MAKE_DIRECTORY ${OSTRA_FIRMWARE_DIR})
file(GLOB OSTRA_FIRMWARE_INCLUDES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.inc)

# Image file names in loading order (ROM banks 0-3, monitor banks 0-1) and their sources.
set(OSTRA_FIRMWARE_IMAGES b512_b0.rom b512_b1.rom basic1.rom fichier.rom to8mon1.rom to8mon2.rom)
# ROM bank 2 is the demo game of demo/, which the start screen's entry 5 runs.
set(OSTRA_FIRMWARE_SOURCES menu.asm free_bank.asm ../demo/breakout.asm pointer.asm system.asm system.asm)

set(OSTRA_FIRMWARE_ROMS)
foreach(name source IN ZIP_LISTS OSTRA_FIRMWARE_IMAGES OSTRA_FIRMWARE_SOURCES)
  set(src ${CMAKE_CURRENT_LIST_DIR}/${source})
  get_filename_component(src_dir ${src} DIRECTORY)
  file(GLOB src_includes CONFIGURE_DEPENDS ${src_dir}/*.inc)
  file(READ ${src} head LIMIT 256)
  if(NOT "${head}" MATCHES "^;[ \t]*ostra-asm:([^\r\n]*)")
    message(FATAL_ERROR "${src}: the first line must be a comment '; ostra-asm: ARGS'")
  endif()
  separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
  set(rom ${OSTRA_FIRMWARE_DIR}/${name})
  get_filename_component(stem ${name} NAME_WE)
  add_custom_command(OUTPUT ${rom}
    BYPRODUCTS ${OSTRA_FIRMWARE_DIR}/${stem}.sym
    COMMAND $<TARGET_FILE:ostra-asm> ${source} ${args} -o ${rom} --symbols ${OSTRA_FIRMWARE_DIR}/${stem}.sym
    WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}
    DEPENDS ${src} ${src_includes} ${OSTRA_FIRMWARE_INCLUDES} ostra-asm
    COMMENT "Assembling firmware image ${name}"
    VERBATIM)
  list(APPEND OSTRA_FIRMWARE_ROMS ${rom})
endforeach()

set(OSTRA_FIRMWARE_CPP ${OSTRA_FIRMWARE_DIR}/builtin_firmware_images.cpp)
add_custom_command(OUTPUT ${OSTRA_FIRMWARE_CPP}
  COMMAND ${CMAKE_COMMAND} -DDIR=${OSTRA_FIRMWARE_DIR} "-DNAMES=${OSTRA_FIRMWARE_IMAGES}"
          -DOUTPUT=${OSTRA_FIRMWARE_CPP} -P ${CMAKE_CURRENT_LIST_DIR}/embed.cmake
  DEPENDS ${OSTRA_FIRMWARE_ROMS} ${CMAKE_CURRENT_LIST_DIR}/embed.cmake
  COMMENT "Embedding the firmware images"
  VERBATIM)
