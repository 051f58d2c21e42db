#include "storage/side_files.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "storage/options_file.h"
#include "storage/preparer_file.h"

namespace corv {
namespace {

// Writes bytes into a new file; "" when done or when the file already exists.
std::string writeNew(const std::string& path, const std::vector<uint8_t>& bytes, bool& wrote) {
  wrote = false;
  if (fileExists(path)) return "";
  File file;
  bool ok = file.open(path, OpenMode::kCreateNew) &&
            file.write(bytes.data(), bytes.size()) == ssize_t(bytes.size()) && file.sync();
  int error = errno;
  ok = file.close() && ok;
  if (!ok) return "can't write " + path + ": " + std::strerror(error);
  wrote = true;
  return "";
}

}  // namespace

SideFilesResult writeDefaultSideFiles(const std::string& directory) {
  SideFilesResult result;
  OptionsBlock options = defaultOptions().toBlock();
  scrambleOptions(options.data(), options.size(), ScrambleDirection::kScramble);
  result.error =
      writeNew(inDirectory(directory, kOptionsFileName),
               std::vector<uint8_t>(options.begin(), options.end()), result.wroteOptions);
  if (!result.error.empty()) return result;
  result.error =
      writeNew(inDirectory(directory, kPreparerFileName),
               std::vector<uint8_t>(kPreparerCount * kPreparerEntrySize, 0), result.wrotePreparers);
  return result;
}

}  // namespace corv
