#include "storage/file_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace corv {

void fatalFileError(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  int number = std::atoi(text);
  std::vector<std::string> explanation(kFileErrorExplanation.begin(), kFileErrorExplanation.end());
  throw FatalError(std::string("File I/O error ") + text, number, std::move(explanation));
}

}  // namespace corv
