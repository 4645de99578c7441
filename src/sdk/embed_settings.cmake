# Writes OUTPUT, a C++ file whose BuiltInSettingsText() returns the text of INPUT.
file(READ ${INPUT} text)
string(FIND "${text}" ")standin\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the raw-string delimiter )standin\"")
endif()
file(WRITE ${OUTPUT}.tmp
  "// Generated from assets/sdk/standin.json by embed_settings.cmake; do not edit.\n"
  "namespace dh::sdk {\n"
  "const char* BuiltInSettingsText() {\n"
  "  return R\"standin(${text})standin\";\n"
  "}\n"
  "}  // namespace dh::sdk\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
