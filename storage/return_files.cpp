#include "storage/return_files.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>

#include "platform/files.h"

namespace corv {
namespace {

bool hasReturnExtension(std::string_view file) {
  return file.size() > 4 &&
         (file.substr(file.size() - 4) == ".T92" || file.substr(file.size() - 4) == ".t92");
}

}  // namespace

bool checkReturnName(std::string_view name) {
  if (name.empty() || name.size() > kReturnNameSize) return false;
  for (unsigned char c : name) {
    // A control character would name a file that the list can neither show nor match.
    if (c < 32 || c == 127) return false;
  }
  // A slash separates directories here, as the backslash and the colon did on DOS.
  return name.find_first_of(":\\/. ") == std::string_view::npos;
}

ReturnList gatherReturnNames(const std::string& directory) {
  ReturnList list;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return list;
  while (dirent* entry = readdir(dir)) {
    std::string_view file = entry->d_name;
    if (!hasReturnExtension(file)) continue;
    std::string_view name = file.substr(0, file.size() - 4);
    // A name the user could not type would open another file than the one listed.
    if (!checkReturnName(name)) continue;
    std::string padded(name);
    padded.resize(kReturnNameSize, ' ');
    // The same name with both extension cases is listed once.
    if (std::find(list.names.begin(), list.names.end(), padded) != list.names.end()) continue;
    if (int(list.names.size()) == kMaxListedReturns) {
      list.tooMany = true;
      break;
    }
    list.names.push_back(padded);
  }
  closedir(dir);
  std::sort(list.names.begin(), list.names.end());
  return list;
}

std::string existingReturnPath(const std::string& directory, std::string_view name) {
  std::string upper = inDirectory(directory, returnPath(name));
  if (fileExists(upper)) return upper;
  bool appended = false;
  returnPath(name, &appended);
  if (!appended) return "";
  std::string lower = upper.substr(0, upper.size() - 4) + ".t92";
  return fileExists(lower) ? lower : "";
}

CopyResult copyReturnFile(const BlockFile& file, const std::string& targetPath) {
  // The lock on an existing target is held until the copy has replaced it.
  File old;
  if (old.open(targetPath, OpenMode::kReadWrite) && !old.tryLock(true)) return CopyResult::kInUse;
  const std::string temporary = targetPath + ".tmp" + std::to_string(::getpid());
  File target;
  if (!target.open(temporary, OpenMode::kCreateOrTruncate)) return CopyResult::kCantOpen;
  bool ok = true;
  Block piece;
  for (uint64_t offset = 0; ok; offset += kBlockSize) {
    ssize_t got = file.file().readAt(piece.data(), kBlockSize, offset);
    if (got == 0) break;
    ok = got > 0 && target.write(piece.data(), size_t(got)) == got;
  }
  ok = target.sync() && ok;
  ok = target.close() && ok;
  if (!ok || !renameFile(temporary, targetPath)) {
    removeFile(temporary);
    return CopyResult::kIoError;
  }
  syncDirectoryOf(targetPath);
  return CopyResult::kCopied;
}

bool deleteReturnFile(BlockFile& file) {
  std::string path = file.path();
  file.closeReturnFile();
  return !path.empty() && removeFile(path);
}

}  // namespace corv
