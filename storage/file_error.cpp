#include "storage/file_error.h"

#include <string>
#include <vector>

namespace corv::file_error_detail {

void throwFileError(const FileErrorRow& row, const char* text) {
  std::vector<std::string> explanation(kFileErrorExplanation.begin(), kFileErrorExplanation.end());
  throw FatalError("File I/O error " + std::to_string(row.number) + ": " + text, row.number,
                   std::move(explanation));
}

}  // namespace corv::file_error_detail
