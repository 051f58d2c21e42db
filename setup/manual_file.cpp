#include "setup/manual_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <algorithm>
#include <vector>

#include "storage/side_files.h"

namespace corv {

extern const std::string_view kManualText;

std::string manualFileText() {
  std::string_view text = kManualText;
  if (text.starts_with("\n")) text.remove_prefix(1);
  int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (!text.empty() && text.back() != '\n') ++lines;
  std::string out = std::to_string(lines) + "\n";
  out += text;
  if (!text.empty() && text.back() != '\n') out += '\n';
  return out;
}

std::string writeDefaultManual(const std::string& directory) {
  std::string path = directory.empty() ? kManualFileName : directory + "/" + kManualFileName;
  // O_EXCL: an existing manual is never overwritten.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return "";
    return "can't create " + path + ": " + std::strerror(errno);
  }
  std::string text = manualFileText();
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(path.c_str());
      return "can't write " + path + ": " + why;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) return "can't write " + path;
  return "";
}

std::string replaceDefaultManual(const std::string& directory) {
  std::string text = manualFileText();
  return replaceSideFile(directory, kManualFileName,
                         std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace corv
