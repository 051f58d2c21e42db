// Files: a thin layer over the POSIX file calls that the storage engine needs (positioned
// reads and writes, size changes, durable commits). Bytes pass untranslated. A File owns its
// descriptor and closes it when destroyed; every call reports failure by its result and
// leaves errno as the system set it, so callers can build their numbered messages.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace corv {

enum class OpenMode {
  kRead,             // existing file, read only
  kReadWrite,        // existing file, read and write
  kCreateNew,        // read and write; fails when the file exists
  kCreateOrTruncate  // write; created when missing, emptied when present
};

class File {
 public:
  File() = default;
  ~File() { close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  File& operator=(File&& other) noexcept;

  // Opens path; false (and errno set) when the system refuses. Closes any file held before.
  bool open(const std::string& path, OpenMode mode);
  bool isOpen() const { return fd_ >= 0; }
  // Closes the file; true when there was nothing to close or the close succeeded.
  bool close();

  // Reads up to count bytes at offset, retrying short reads until end of file; returns the
  // number of bytes read, or -1 on a failure.
  ssize_t readAt(void* buffer, size_t count, uint64_t offset) const;
  // Writes count bytes at offset, retrying short writes; returns the number written, or -1.
  ssize_t writeAt(const void* buffer, size_t count, uint64_t offset) const;
  // Reads from the current position (sequential use: side files); -1 on a failure.
  ssize_t read(void* buffer, size_t count) const;
  ssize_t write(const void* buffer, size_t count) const;

  bool truncate(uint64_t size) const;
  // Makes the file at least size bytes long with the space reserved on the disk, so that
  // a full disk is reported here and not by a later write into the new part.
  bool reserve(uint64_t size) const;
  // Commits data and directory entry to the disk (fsync).
  bool sync() const;
  // An advisory lock on the open file (flock): exclusive for a writer, shared for readers.
  // Never waits: false with errno EWOULDBLOCK when another open file holds a conflicting
  // lock. The lock goes with the descriptor.
  bool tryLock(bool exclusive) const;
  // The file's size in bytes, or -1.
  int64_t size() const;

 private:
  int fd_ = -1;
};

// True when a directory entry of that name exists (any kind of file).
bool fileExists(const std::string& path);
// Renames from over to (atomically replacing it); false when the system refuses.
bool renameFile(const std::string& from, const std::string& to);
// Makes a new name for an open file (link); false when the system refuses (EEXIST when
// the name is taken).
bool linkFile(const std::string& existing, const std::string& newName);
// Commits the directory that holds path (after a rename or link into it).
bool syncDirectoryOf(const std::string& path);
// Removes the file; false when the system refuses.
bool removeFile(const std::string& path);
// path joined to directory ("" or "." means the current directory: path unchanged).
std::string inDirectory(const std::string& directory, const std::string& name);

}  // namespace corv
