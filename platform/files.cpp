/*
 * Wraps POSIX descriptor calls in an owning object whose fd_ is -1 while nothing is open. The
 * transfer methods loop until the whole count is moved, the end of file is met or a real error
 * occurs. Positioned transfers leave the file position alone, whereas read and write advance it.
 * The free functions work on path names, and syncDirectoryOf completes a rename or link by
 * committing the directory entry itself.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace corv {

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed first, or it would leak; the source is then set to -1
    // so that its destructor does not close the one handed over.
    close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool File::open(const std::string& path, OpenMode mode) {
  close();
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kRead:
      flags |= O_RDONLY;
      break;
    case OpenMode::kReadWrite:
      flags |= O_RDWR;
      break;
    case OpenMode::kCreateNew:
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
    case OpenMode::kCreateOrTruncate:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
  }
  int fd;
  // A signal can interrupt the call before it does anything, so EINTR means try again, not
  // failure.
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  // A directory opens read-only on POSIX; it is never a usable data file.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return false;
  }
  // fd_ is set only after the checks, so a refused open leaves the object closed.
  fd_ = fd;
  return true;
}

bool File::close() {
  if (fd_ < 0) return true;
  int rc = ::close(fd_);
  // Cleared even when close fails: the number may already belong to another file, and a second
  // close would hit that one.
  fd_ = -1;
  return rc == 0;
}

ssize_t File::readAt(void* buffer, size_t count, uint64_t offset) const {
  size_t done = 0;
  auto* bytes = static_cast<char*>(buffer);
  while (done < count) {
    // Each pass continues where the last stopped: if 100 of 300 bytes arrived, the next asks for
    // 200 at offset + 100.
    ssize_t n = ::pread(fd_, bytes + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // End of file ends the loop without an error, so a result below count tells the caller that
    // the file was too short.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

ssize_t File::writeAt(const void* buffer, size_t count, uint64_t offset) const {
  size_t done = 0;
  const auto* bytes = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t n = ::pwrite(fd_, bytes + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

ssize_t File::read(void* buffer, size_t count) const {
  size_t done = 0;
  auto* bytes = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = ::read(fd_, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

ssize_t File::write(const void* buffer, size_t count) const {
  size_t done = 0;
  const auto* bytes = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t n = ::write(fd_, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

bool File::truncate(uint64_t size) const {
  int rc;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(size));
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

bool File::reserve(uint64_t size) const {
  int rc = ::posix_fallocate(fd_, 0, static_cast<off_t>(size));
  // posix_fallocate returns its error code and does not set errno. Where the file system cannot
  // reserve space, the size is set without reserving blocks.
  if (rc == EOPNOTSUPP || rc == EINVAL) return truncate(size);
  if (rc != 0) {
    errno = rc;
    return false;
  }
  return true;
}

bool File::tryLock(bool exclusive) const {
  int rc;
  do {
    rc = ::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

bool File::sync() const {
  return ::fsync(fd_) == 0;
}

int64_t File::size() const {
  struct stat st;
  if (fstat(fd_, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool linkFile(const std::string& existing, const std::string& newName) {
  return ::link(existing.c_str(), newName.c_str()) == 0;
}

bool syncDirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // "a/b.dat" gives "a", "/b.dat" gives "/", and a bare "b.dat" gives ".".
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool removeFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

std::string inDirectory(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory == ".") return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace corv
