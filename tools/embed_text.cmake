# Writes a text file into a C++ source as a string constant: cmake -DINPUT=... -DOUTPUT=...
# -DNAME=... -P embed_text.cmake
file(READ ${INPUT} text)
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; edit that file.\n#include <string_view>\n"
     "namespace corv {\nextern const std::string_view ${NAME};\n"
     "const std::string_view ${NAME} = R\"CORV92TEXT(${text})CORV92TEXT\";\n}\n")
