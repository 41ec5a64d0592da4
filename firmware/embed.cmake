# cmake -DDIR=folder -DNAMES=a.rom;b.rom -DOUTPUT=file.cpp -P embed.cmake
# Writes OUTPUT: the images NAMES of DIR as byte arrays, and the table builtin_firmware_images
# that app/builtin_firmware.h declares, in the order of NAMES.
set(arrays "")
set(table "")
set(i 0)
foreach(name ${NAMES})
  file(READ ${DIR}/${name} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "(................................)" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(STRIP "${bytes}" bytes)
  string(REPLACE "\n" "\n    " bytes "${bytes}")
  string(APPEND arrays "const uint8_t image${i}[${size}] = {\n    ${bytes}\n};\n\n")
  string(APPEND table "    {\"${name}\", image${i}, ${size}},\n")
  math(EXPR i "${i} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// The built-in firmware's images, written by firmware/embed.cmake from the assembled ROM files.
#include \"app/builtin_firmware.h\"

namespace ostra {

namespace {

${arrays}}  // namespace

const FirmwareImage builtin_firmware_images[BUILTIN_FIRMWARE_IMAGES] = {
${table}};

}  // namespace ostra
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
