#include "storage/side_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "storage/options_file.h"
#include "storage/preparer_file.h"

namespace corv {
namespace {

// Leaves errno at the reason, for the callers' numbered messages.
std::string failure(const std::string& path, int error) {
  errno = error;
  return "can't write " + path + ": " + std::strerror(error);
}

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Where a rewrite must land: the file itself, or for a symbolic link the file it names.
std::string resolvedTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

void syncDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems cannot sync a directory; the rename itself has been made already.
  (void)::fsync(fd);
  ::close(fd);
}

// A new file beside target holding bytes, synced and closed; "" on success, with its name
// in temp. The name is the target's with a suffix unique to this process and call.
std::string writeTemporary(const std::string& target, const std::vector<uint8_t>& bytes,
                           const struct stat* keepMode, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    do {
      fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return failure(target, errno);
  size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += size_t(n);
  }
  if (error == 0 && keepMode != nullptr && ::fchmod(fd, keepMode->st_mode & 07777) != 0) {
    error = errno;
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return failure(target, error);
  }
  return "";
}

// Writes bytes under path only when no file of that name exists: the contents are complete
// before the name appears, and an existing name is never replaced (link refuses it).
std::string createAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                             bool& wrote) {
  wrote = false;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) return "";
  std::string temp;
  std::string error = writeTemporary(path, bytes, nullptr, temp);
  if (!error.empty()) return error;
  int rc = ::link(temp.c_str(), path.c_str());
  int why = errno;
  ::unlink(temp.c_str());
  if (rc != 0) {
    if (why == EEXIST) return "";
    return failure(path, why);
  }
  syncDirectory(directoryOf(path));
  wrote = true;
  return "";
}

std::vector<uint8_t> defaultOptionsBytes() {
  OptionsBlock options = defaultOptions().toBlock();
  scrambleOptions(options.data(), options.size(), ScrambleDirection::kScramble);
  return std::vector<uint8_t>(options.begin(), options.end());
}

std::vector<uint8_t> emptyPreparerBytes() {
  return std::vector<uint8_t>(kPreparerCount * kPreparerEntrySize, 0);
}

bool readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
  File file;
  if (!file.open(path, OpenMode::kRead)) return false;
  int64_t size = file.size();
  if (size < 0) return false;
  bytes.resize(size_t(size));
  return file.readAt(bytes.data(), bytes.size(), 0) == ssize_t(bytes.size());
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

}  // namespace

std::string writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string target = resolvedTarget(path);
  struct stat st;
  bool existed = ::stat(target.c_str(), &st) == 0;
  std::string temp;
  std::string error = writeTemporary(target, bytes, existed ? &st : nullptr, temp);
  if (!error.empty()) return error;
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    int why = errno;
    ::unlink(temp.c_str());
    return failure(target, why);
  }
  syncDirectory(directoryOf(target));
  return "";
}

SideFilesResult writeDefaultSideFiles(const std::string& directory) {
  SideFilesResult result;
  result.error = createAtomically(inDirectory(directory, kOptionsFileName), defaultOptionsBytes(),
                                  result.wroteOptions);
  if (!result.error.empty()) return result;
  result.error = createAtomically(inDirectory(directory, kPreparerFileName), emptyPreparerBytes(),
                                  result.wrotePreparers);
  return result;
}

std::string copyMissingSideFiles(const std::string& from, const std::string& to,
                                 const std::vector<std::string>& names,
                                 std::vector<std::string>* copied) {
  for (const std::string& name : names) {
    std::string source = inDirectory(from, name);
    if (!fileExists(source)) continue;
    std::vector<uint8_t> bytes;
    if (!readWhole(source, bytes)) return "can't read " + source + ": " + std::strerror(errno);
    bool wrote = false;
    std::string error = createAtomically(inDirectory(to, name), bytes, wrote);
    if (!error.empty()) return error;
    if (wrote && copied) copied->push_back(name);
  }
  return "";
}

std::string replaceSideFile(const std::string& directory, const std::string& fileName,
                            const std::vector<uint8_t>& defaultBytes) {
  std::string path = inDirectory(directory, fileName);
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    std::vector<uint8_t> old;
    if (!readWhole(path, old)) {
      return "can't read " + path + ": " + std::strerror(errno);
    }
    // The damaged contents are copied, not linked: through a symbolic link a second name
    // would show the default written a moment later.
    std::string kept;
    bool wrote = false;
    for (int n = 1; n < 1000 && !wrote; ++n) {
      kept = path + kDamagedSuffix + (n == 1 ? "" : "." + std::to_string(n));
      std::string error = createAtomically(kept, old, wrote);
      if (!error.empty()) return error;
    }
    if (!wrote) return "can't keep the damaged " + path + ": too many damaged copies";
  }
  return writeFileAtomically(path, defaultBytes);
}

std::string replaceDefaultSideFile(const std::string& directory, const std::string& fileName) {
  std::string name = upper(fileName);
  if (name == kOptionsFileName) return replaceSideFile(directory, name, defaultOptionsBytes());
  if (name == kPreparerFileName) return replaceSideFile(directory, name, emptyPreparerBytes());
  return "no default for " + fileName + ": the side files are " + kOptionsFileName + " and " +
         kPreparerFileName;
}

}  // namespace corv
