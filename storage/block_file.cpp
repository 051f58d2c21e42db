#include "storage/block_file.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "storage/crc16.h"
#include "storage/file_error.h"
#include "storage/live_blocks.h"

namespace corv {
namespace {

uint64_t blockOffset(BlockNumber n) {
  return (uint64_t(n) - 1) * kBlockSize;
}

uint16_t storedCrc(const Block& b) {
  return get16(&b[kBlockPayload]);
}
uint16_t payloadCrc(const Block& b) {
  return crc16Arc(b.data(), kBlockPayload);
}

// A name beside the return that no other program uses: the new file is written whole under
// it before it is linked in under the return's own name.
std::string temporaryPath(const std::string& path) {
  static std::atomic<int> counter{0};
  return path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

std::string returnPath(std::string_view name, bool* appended) {
  std::string path(name);
  while (!path.empty() && static_cast<unsigned char>(path.back()) >= 1 &&
         static_cast<unsigned char>(path.back()) <= 32) {
    path.pop_back();
  }
  bool add = path.find('.') == std::string::npos;
  if (add) path += ".T92";
  if (appended) *appended = add;
  return path;
}

OpenStatus BlockFile::openReturnFile(std::string_view name, const CreateAsker& askCreate,
                                     AccessMode mode) {
  closeReturnFile();
  openErrno_ = 0;
  bool appended = false;
  std::string path = inDirectory(directory_, returnPath(name, &appended));
  // Names are case-sensitive here, but an existing file may carry the extension in either
  // case.
  std::vector<std::string> candidates{path};
  if (appended) candidates.push_back(path.substr(0, path.size() - 4) + ".t92");
  for (const std::string& candidate : candidates) {
    OpenStatus status = openExisting(candidate, mode);
    if (status != OpenStatus::kNoAccess || openErrno_ != ENOENT) return status;
  }
  openErrno_ = 0;
  if (mode == AccessMode::kRead) return OpenStatus::kDeclined;
  if (appended && !(askCreate && askCreate(path))) return OpenStatus::kDeclined;
  return create(path);
}

OpenStatus BlockFile::openExisting(const std::string& path, AccessMode mode) {
  if (!file_.open(path, mode == AccessMode::kRead ? OpenMode::kRead : OpenMode::kReadWrite)) {
    openErrno_ = errno;
    return OpenStatus::kNoAccess;
  }
  if (!file_.tryLock(mode == AccessMode::kWrite)) {
    file_.close();
    return OpenStatus::kInUse;
  }
  path_ = path;
  readOnly_ = mode == AccessMode::kRead;
  try {
    loadImage();
    checkHeader();
  } catch (...) {
    closeReturnFile();
    throw;
  }
  // An extension that was interrupted before the header claimed it leaves whole blocks
  // beyond nextBlock - 1: they are taken into the file (as leaked blocks) so that the next
  // extension starts after them.
  if (BlockNumber cover = static_cast<BlockNumber>(std::min(fileBlocks() + 1, 0xFFFF));
      nextBlock() < cover) {
    setNextBlock(cover);
  }
  return OpenStatus::kOpened;
}

OpenStatus BlockFile::create(const std::string& path) {
  const std::string temporary = temporaryPath(path);
  if (!file_.open(temporary, OpenMode::kCreateNew)) {
    openErrno_ = errno;
    return OpenStatus::kCantCreate;
  }
  path_ = temporary;
  header_.fill(0);
  setNextBlock(2);
  put16(&header_[kBlockPayload], payloadCrc(header_));
  bool written = false;
  try {
    written = file_.tryLock(true) && writeBytes(header_.data(), kBlockSize, 0) && sync();
  } catch (...) {
    removeFile(temporary);
    closeReturnFile();
    throw;
  }
  if (!written) {
    openErrno_ = errno;
    removeFile(temporary);
    closeReturnFile();
    return OpenStatus::kCantCreate;
  }
  if (!linkFile(temporary, path)) {
    int error = errno;
    removeFile(temporary);
    closeReturnFile();
    // Another program created the return meanwhile: open that one.
    if (error == EEXIST) return openExisting(path, AccessMode::kWrite);
    openErrno_ = error;
    return OpenStatus::kCantCreate;
  }
  removeFile(temporary);
  syncDirectoryOf(path);
  path_ = path;
  readOnly_ = false;
  return OpenStatus::kCreated;
}

void BlockFile::loadImage() {
  int64_t size = file_.size();
  if (size < 0) fatalFileError<FileError::kBlockRead>(1);
  // Block numbers are 16-bit: nothing past block 65535 can ever be reached.
  size = std::min<int64_t>(size, int64_t(0xFFFF) * kBlockSize);
  image_.assign(size_t(size), 0);
  if (file_.readAt(image_.data(), image_.size(), 0) != ssize_t(image_.size())) {
    fatalFileError<FileError::kBlockRead>(1);
  }
}

// A header that cannot describe a return: a file of zeros (nextBlock 0), a count beyond a
// block's capacity, links outside the file, or more blocks claimed than the file holds.
void BlockFile::checkHeader() {
  Block header;
  recGet(1, header);
  const int claimed = get16(&header[kNextBlockOffset]) - 1;
  const int cover = std::max(claimed, fileBlocks());
  auto outside = [cover](BlockNumber link) { return link == 1 || link > cover; };
  if (claimed < 1 || claimed > fileBlocks() || get16(&header[kKeyCountOffset]) > 30 ||
      outside(get16(&header[kIndexLinkOffset])) || outside(get16(&header[kFreeHeadOffset]))) {
    fatalDamagedBlock(1);
  }
  header_ = header;
}

void BlockFile::closeReturnFile() {
  file_.close();
  path_.clear();
  readOnly_ = false;
  cursor = KeyCursor{};
  image_.clear();
  image_.shrink_to_fit();
  freeListBuilt_ = false;
  freeList_.clear();
  pendingNextBlock_ = 0;
  pendingFreeHead_ = 0;
  grownSinceSync_ = false;
  commits_ = 0;
}

bool BlockFile::writeAllowed() {
  if (!faults_ || ++faults_->count != faults_->at) return true;
  if (faults_->crash) throw SimulatedCrash{};
  errno = ENOSPC;
  return false;
}

bool BlockFile::writeBytes(const uint8_t* bytes, size_t count, uint64_t offset) {
  if (!writeAllowed()) return false;
  if (file_.writeAt(bytes, count, offset) != ssize_t(count)) return false;
  if (offset + count > image_.size()) image_.resize(offset + count, 0);
  std::copy(bytes, bytes + count, image_.begin() + ptrdiff_t(offset));
  return true;
}

bool BlockFile::grow(uint64_t size) {
  if (size <= image_.size()) return true;
  if (!writeAllowed() || !file_.reserve(size)) {
    int error = errno;
    // Whatever part of the growth was made is given back: the file stays as it was.
    file_.truncate(image_.size());
    errno = error;
    return false;
  }
  image_.resize(size, 0);
  grownSinceSync_ = true;
  return true;
}

bool BlockFile::sync() {
  if (!writeAllowed() || !file_.sync()) return false;
  ++commits_;
  grownSinceSync_ = false;
  return true;
}

void BlockFile::requireWritable(BlockNumber n) const {
  if (!file_.isOpen() || readOnly_) fatalFileError<FileError::kBlockWrite>(n);
}

bool BlockFile::tryReadBlock(BlockNumber n, Block& buffer) const {
  if (n == 0 || blockOffset(n) + kBlockSize > image_.size()) return false;
  std::copy_n(image_.begin() + ptrdiff_t(blockOffset(n)), kBlockSize, buffer.begin());
  return storedCrc(buffer) == payloadCrc(buffer);
}

void BlockFile::recGet(BlockNumber n, Block& buffer) const {
  // Block 0 would lie before the file (its offset is negative).
  if (n == 0 || blockOffset(n) + kBlockSize > image_.size()) {
    fatalFileError<FileError::kBlockRead>(n);
  }
  std::copy_n(image_.begin() + ptrdiff_t(blockOffset(n)), kBlockSize, buffer.begin());
  if (storedCrc(buffer) != payloadCrc(buffer)) {
    fatalFileError<FileError::kBlockCrc>(n);
  }
}

void BlockFile::readBlock(BlockNumber n, Block& buffer) const {
  if (n == 1) {
    buffer = header_;
  } else {
    recGet(n, buffer);
  }
}

void BlockFile::recPut(BlockNumber n, Block& buffer) {
  if (n == 0) fatalFileError<FileError::kBlockSeekWrite>(n);
  requireWritable(n);
  put16(&buffer[kBlockPayload], payloadCrc(buffer));
  const BlockNumber cover = pendingNextBlock_ ? pendingNextBlock_ : nextBlock();
  if (n < cover) {
    if (!writeBytes(buffer.data(), kBlockSize, blockOffset(n))) {
      fatalFileError<FileError::kBlockWrite>(n);
    }
    return;
  }
  // Writing past the end: the space first, then the block, then (durable) the header.
  barrier();
  if (n > kMaxBlockNumber || !grow(uint64_t(n) * kBlockSize) ||
      !writeBytes(buffer.data(), kBlockSize, blockOffset(n))) {
    fatalFileError<FileError::kBlockWrite>(n);
  }
  commit(n);
  setNextBlock(static_cast<BlockNumber>(n + 1));
  writeHeader();
}

void BlockFile::commit(BlockNumber n) {
  if (!sync()) fatalFileError<FileError::kBlockWrite>(n);
}

void BlockFile::buildFreeList() {
  std::vector<bool> live = findLiveBlocks(*this);
  const BlockNumber end = nextBlock();
  std::vector<bool> seen(size_t(end) + 1, false);
  std::vector<BlockNumber> list;
  BlockNumber b = freeHead();
  while (b != 0) {
    if (b < 2 || b >= end || seen[b] || (b < live.size() && live[b])) break;
    if (blockOffset(b) + 2 > image_.size()) break;
    seen[b] = true;
    list.push_back(b);
    b = get16(&image_[blockOffset(b)]);
  }
  freeList_.assign(list.rbegin(), list.rend());
  freeListBuilt_ = true;
}

BlockNumber BlockFile::popFree() {
  if (!freeListBuilt_) buildFreeList();
  if (freeList_.empty()) {
    // The list runs into a block that is not free (a loop, a live block, a block outside
    // the file): it ends here, whatever is left of it counting as leaked.
    setFreeHead(0);
    return 0;
  }
  BlockNumber result = freeList_.back();
  freeList_.pop_back();
  setFreeHead(freeList_.empty() ? 0 : freeList_.back());
  return result;
}

BlockNumber BlockFile::recAllocate() {
  requireWritable(0);
  barrier();
  if (freeHead() != 0) {
    if (BlockNumber result = popFree(); result != 0) {
      writeHeader();
      return result;
    }
  }
  BlockNumber result = nextBlock();
  if (result < 2 || result > kMaxBlockNumber || !grow(uint64_t(result) * kBlockSize) || !sync()) {
    fatalFileError<FileError::kAllocate>();
  }
  setNextBlock(static_cast<BlockNumber>(result + 1));
  writeHeader();
  return result;
}

std::vector<BlockNumber> BlockFile::allocateBlocks(int count) {
  requireWritable(0);
  barrier();
  std::vector<BlockNumber> result;
  while (int(result.size()) < count && freeHead() != 0) {
    BlockNumber b = popFree();
    if (b == 0) break;
    result.push_back(b);
  }
  const int popped = int(result.size());
  const int extension = count - popped;
  if (extension > 0) {
    const int first = nextBlock();
    const int last = first + extension - 1;
    if (first < 2 || last > kMaxBlockNumber) {
      fatalFileError<FileError::kAllocate>();
    }
    // The spare part grows with the file, so that loading a large return grows (and
    // fsyncs) it a few times rather than once every few records.
    const int spare = std::min(std::max(kGrowthSpare, (first - 1) / 4), kMaxBlockNumber - last);
    if (!grow(uint64_t(last + spare) * kBlockSize)) {
      fatalFileError<FileError::kBlockWrite>(first);
    }
    for (int b = first; b <= last; ++b) result.push_back(static_cast<BlockNumber>(b));
    // The spare blocks are linked into a list of their own that ends at today's head; the
    // header takes them over at the barrier.
    for (int k = 0; k < spare; ++k) {
      const int b = last + 1 + k;
      uint8_t link[2];
      put16(link, static_cast<BlockNumber>(k + 1 < spare ? b + 1 : freeHead()));
      if (!writeBytes(link, 2, blockOffset(static_cast<BlockNumber>(b)))) {
        fatalFileError<FileError::kBlockWrite>(b);
      }
    }
    pendingNextBlock_ = static_cast<BlockNumber>(last + spare + 1);
    pendingFreeHead_ = spare > 0 ? static_cast<BlockNumber>(last + 1) : 0;
  }
  // The popped blocks leave the list on disk before anything is written into them.
  if (popped > 0) writeHeader();
  return result;
}

void BlockFile::barrier() {
  if (pendingNextBlock_ == 0) return;
  const BlockNumber next = pendingNextBlock_;
  const BlockNumber spareHead = pendingFreeHead_;
  if (!sync()) fatalFileError<FileError::kBlockWrite>(next - 1);
  pendingNextBlock_ = 0;
  pendingFreeHead_ = 0;
  setNextBlock(next);
  if (spareHead != 0) {
    if (freeListBuilt_) {
      for (int b = next - 1; b >= spareHead; --b) freeList_.push_back(static_cast<BlockNumber>(b));
    }
    setFreeHead(spareHead);
  }
  writeHeader();
}

void BlockFile::recFree(BlockNumber n) {
  freeBlocks({n});
}

void BlockFile::freeBlocks(const std::vector<BlockNumber>& blocks) {
  requireWritable(0);
  barrier();
  if (!freeListBuilt_) buildFreeList();
  std::vector<BlockNumber> freed;
  for (BlockNumber n : blocks) {
    if (n < 2 || n >= nextBlock()) fatalFileError<FileError::kFree>(n);
    // A block already on the checked list is free already: linking it again would loop.
    if (std::find(freeList_.begin(), freeList_.end(), n) != freeList_.end()) {
      continue;
    }
    if (std::find(freed.begin(), freed.end(), n) != freed.end()) continue;
    freed.push_back(n);
  }
  if (freed.empty()) return;
  for (size_t i = 0; i < freed.size(); ++i) {
    uint8_t link[2];
    put16(link, i + 1 < freed.size() ? freed[i + 1] : freeHead());
    if (!writeBytes(link, 2, blockOffset(freed[i]))) {
      fatalFileError<FileError::kFree>(freed[i]);
    }
  }
  freeList_.insert(freeList_.end(), freed.rbegin(), freed.rend());
  setFreeHead(freed.front());
  writeHeader();
}

}  // namespace corv
