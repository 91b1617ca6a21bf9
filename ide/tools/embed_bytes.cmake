# Writes the bytes of INPUT as a C++ array named NAME into OUTPUT, so that a
# binary resource is compiled into the program exactly as it is kept.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}.tmp
  "// Generated from ${FILE_NAME}; edit that file instead.\n"
  "#include <cstddef>\n"
  "namespace orvex::ide {\n"
  "extern const unsigned char ${NAME}[] = {${bytes}};\n"
  "extern const std::size_t ${NAME}Size = sizeof(${NAME});\n"
  "}  // namespace orvex::ide\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
