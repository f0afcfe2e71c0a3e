# cmake -DINPUT=NET -DOUTPUT=CPP -P embed.cmake: the network file as a C++
# array of bytes.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}.tmp
  "#include <cstddef>\n"
  "extern const unsigned char tchess_builtin_network[];\n"
  "extern const size_t tchess_builtin_network_size;\n"
  "const unsigned char tchess_builtin_network[] = {${bytes}};\n"
  "const size_t tchess_builtin_network_size = ${size};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
