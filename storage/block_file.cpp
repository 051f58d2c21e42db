#include "storage/block_file.h"

#include <algorithm>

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
  (void)mode;
  closeReturnFile();
  bool appended = false;
  std::string path = inDirectory(directory_, returnPath(name, &appended));
  // Names are case-sensitive here, but an existing file may carry the extension in either
  // case.
  std::vector<std::string> candidates{path};
  if (appended) candidates.push_back(path.substr(0, path.size() - 4) + ".t92");
  for (const std::string& candidate : candidates) {
    if (!file_.open(candidate, OpenMode::kReadWrite)) continue;
    path_ = candidate;
    try {
      recGet(1, header_);
      coverFileSize();
    } catch (...) {
      closeReturnFile();
      throw;
    }
    return OpenStatus::kOpened;
  }
  if (appended && !(askCreate && askCreate(path))) return OpenStatus::kDeclined;
  if (!file_.open(path, OpenMode::kCreateNew)) return OpenStatus::kCantCreate;
  path_ = path;
  try {
    create();
  } catch (...) {
    closeReturnFile();
    throw;
  }
  return OpenStatus::kCreated;
}

void BlockFile::create() {
  // nextBlock 0 makes the first write of the header take the extension path, which sets
  // nextBlock to 2 and sizes the file to one block.
  header_.fill(0);
  recPut(1, header_);
}

// A header whose nextBlock lies inside the file would make an extension hand out (and
// truncate away) blocks that hold data; correct files always have nextBlock at or beyond
// the block count + 1, so a lower value is raised to it.
void BlockFile::coverFileSize() {
  int64_t size = file_.size();
  if (size < 0) return;
  uint64_t blocks = uint64_t(size) / kBlockSize;
  BlockNumber cover = static_cast<BlockNumber>(std::min<uint64_t>(blocks + 1, 0xFFFF));
  if (nextBlock() < cover) {
    setNextBlock(cover);
    writeHeader();
  }
}

void BlockFile::closeReturnFile() {
  file_.close();
  path_.clear();
  cursor = KeyCursor{};
  indexBlocks_.clear();
  freeListBuilt_ = false;
  freeList_.clear();
  commits_ = 0;
}

bool BlockFile::tryReadBlock(BlockNumber n, Block& buffer) const {
  if (n == 0) return false;
  if (file_.readAt(buffer.data(), kBlockSize, blockOffset(n)) != ssize_t(kBlockSize)) return false;
  return storedCrc(buffer) == payloadCrc(buffer);
}

void BlockFile::recGet(BlockNumber n, Block& buffer) const {
  // Block 0 would lie before the file (its offset is negative).
  if (n == 0 || file_.readAt(buffer.data(), kBlockSize, blockOffset(n)) != ssize_t(kBlockSize)) {
    fatalFileError("1211: Can't read record %d in recGet()", n);
  }
  if (storedCrc(buffer) != payloadCrc(buffer)) {
    fatalFileError("1212: CRC error in record %d in recGet()", n);
  }
}

void BlockFile::readBlock(BlockNumber n, Block& buffer) const {
  if (n == 1) {
    buffer = header_;
  } else {
    recGet(n, buffer);
  }
}

void BlockFile::readIndexBlock(BlockNumber n, Block& buffer) {
  if (n == 1) {
    buffer = header_;
    return;
  }
  auto kept = indexBlocks_.find(n);
  if (kept != indexBlocks_.end()) {
    buffer = kept->second;
    return;
  }
  recGet(n, buffer);
  indexBlocks_.emplace(n, buffer);
}

void BlockFile::recPut(BlockNumber n, Block& buffer) {
  if (n == 0 || !file_.isOpen()) fatalFileError("1210: Can't lseek record %d in recPut()", n);
  put16(&buffer[kBlockPayload], payloadCrc(buffer));
  if (auto kept = indexBlocks_.find(n); kept != indexBlocks_.end()) kept->second = buffer;
  if (file_.writeAt(buffer.data(), kBlockSize, blockOffset(n)) != ssize_t(kBlockSize)) {
    fatalFileError("1211: Can't write record %d in recPut()", n);
  }
  if (n >= nextBlock()) {
    setNextBlock(static_cast<BlockNumber>(n + 1));
    writeHeader();
    if (!file_.truncate(uint64_t(n) * kBlockSize)) {
      fatalFileError("1211: Can't write record %d in recPut()", n);
    }
    commit();
  }
}

void BlockFile::commit() {
  if (!file_.sync()) fatalFileError("1211: Can't write record %d in recPut()", nextBlock() - 1);
  ++commits_;
}

BlockNumber BlockFile::recAllocate() {
  if (freeHead() == 0) {
    BlockNumber result = nextBlock();
    if (result < 2 || result > kMaxBlockNumber) {
      fatalFileError("1310: Can't allocate record in recAllocate()");
    }
    setNextBlock(static_cast<BlockNumber>(result + 1));
    writeHeader();
    if (!file_.truncate(uint64_t(result) * kBlockSize)) {
      fatalFileError("1310: Can't allocate record in recAllocate()");
    }
    commit();
    return result;
  }
  if (!freeListBuilt_) buildFreeList();
  // An empty checked list with a non-zero head means the list runs into a block that is
  // not free (a loop, a live block, a block outside the file).
  if (freeList_.empty() || freeList_.back() != freeHead()) {
    fatalFileError("1310: Can't allocate record in recAllocate()");
  }
  BlockNumber result = freeList_.back();
  uint8_t link[2];
  if (file_.readAt(link, 2, blockOffset(result)) != 2) {
    fatalFileError("1310: Can't allocate record in recAllocate()");
  }
  freeList_.pop_back();
  indexBlocks_.erase(result);
  setFreeHead(get16(link));
  writeHeader();
  return result;
}

void BlockFile::recFree(BlockNumber n) {
  if (n < 2 || n >= nextBlock()) fatalFileError("1312: Can't free record %d in recFree()", n);
  // A block already on the checked list is free already: linking it again would loop.
  if (freeListBuilt_ && std::find(freeList_.begin(), freeList_.end(), n) != freeList_.end()) {
    return;
  }
  indexBlocks_.erase(n);
  uint8_t link[2];
  put16(link, freeHead());
  if (file_.writeAt(link, 2, blockOffset(n)) != 2) {
    fatalFileError("1312: Can't free record %d in recFree()", n);
  }
  if (freeListBuilt_) freeList_.push_back(n);
  setFreeHead(n);
  writeHeader();
}

// Walks the free list once, keeping the blocks up to the first one that is not really
// free: outside the file, the header, met before, or still referenced by the index or a
// record chain. Allocation then stops with 1310 where the list turns bad.
void BlockFile::buildFreeList() {
  std::vector<bool> live = findLiveBlocks(*this);
  std::vector<bool> seen(size_t(nextBlock()) + 1, false);
  std::vector<BlockNumber> list;
  BlockNumber b = freeHead();
  while (b != 0) {
    if (b < 2 || b >= nextBlock() || seen[b] || (b < live.size() && live[b])) break;
    seen[b] = true;
    list.push_back(b);
    uint8_t link[2];
    if (file_.readAt(link, 2, blockOffset(b)) != 2) break;
    b = get16(link);
  }
  freeList_.assign(list.rbegin(), list.rend());
  freeListBuilt_ = true;
}

}  // namespace corv
