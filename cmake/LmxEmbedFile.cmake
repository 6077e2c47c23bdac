# cmake -DIN=file -DOUT=file.cpp -DNS=namespace -DSYM=name -P LmxEmbedFile.cmake
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
# A trailing zero makes embedded text usable as a C string; it is not counted in the size.
file(WRITE "${OUT}" "#include <cstddef>\nnamespace ${NS} {\nextern const unsigned char ${SYM}[];\nextern const std::size_t ${SYM}_size;\nalignas(16) const unsigned char ${SYM}[] = {\n${bytes}0x00};\nconst std::size_t ${SYM}_size = ${size};\n}\n")
