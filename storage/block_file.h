// BlockFile: one open tax return file (or TMISC.DAT), the block layer under the key index
// and the records, together with the work areas those layers share for the open file.
//
// File format. The file is a sequence of 256-byte blocks and nothing else; block n (1-based)
// occupies bytes (n-1)*256 .. n*256-1. Bytes 0-253 of a block are its payload, bytes
// 254-255 the CRC-16/ARC of the payload (little-endian, like every multi-byte field).
// Block 1 is the header:
//   0  2  indexNext   second block of the key index chain, 0 when the header holds it all
//   2  2  keyCount    index entries held in the header (0-30)
//   4  2  freeHead    first block of the free list, 0 when it is empty
//   6  2  nextBlock   block number of the next extension: blocks in the file + 1
//   8  6  reserved
//  14 240 index entries (30 of 8 bytes, see key_index.h)
// A free block holds the number of the next free block in its first two bytes (0 ends the
// list); the rest of it, CRC included, is stale and is never read. The free list is LIFO and
// the file never shrinks. A new file is one block: an empty header with nextBlock 2.
//
// Write order. Every change leaves each record either old or new on disk, whatever point
// the process is stopped at (a crash, kill -9, a full disk, a failed write):
//   1. blocks for new contents come from the free list (the header that pops them is
//      written before anything is written into them) or from an extension of the file,
//      which reserves the space first, so that a full disk fails before anything changed;
//   2. the new contents are written whole into those blocks, which nothing refers to yet;
//   3. barrier(): when the file grew, its growth and everything written into it are made
//      durable (fsync) and only then does the header claim the new blocks;
//   4. one block write switches the reference (an index entry, an index link) to the new
//      contents;
//   5. the blocks of the old contents go to the free list.
// An interruption therefore only ever leaks blocks: popped from the free list but not yet
// referenced, still referenced by nothing after a switch, or beyond nextBlock after an
// extension that the header never claimed. check/repair find and reclaim them. Against
// power loss the fsync of step 3 orders growth before use; a rewrite into reused free blocks
// relies on the disk writing blocks in order (no barrier per record: it would cost an fsync
// for every record stored).
//
// Exclusive use. A writer holds an exclusive advisory lock for as long as the file is open
// and a reader a shared one; a second program is refused (kInUse) and touches nothing.
// Because nobody else can change the file while it is open, the whole file is read once at
// open and kept in memory; every write goes to the file at once and to the copy.
//
// Damaged files end in a numbered FatalError, never in a crash, a hang or a block handed to
// two owners: a header that cannot describe a return (nextBlock below 2, more than 30 keys,
// links beyond the file, or more blocks claimed than the file holds) is error 1211 on block
// 1 and nothing is written; reads are bounded by the block size; a file longer than its
// header claims (an interrupted extension) is taken at its full length, the surplus blocks
// being leaked; and the free list is checked (once per open, on first use) against the
// blocks that the index and the record chains still reference, so that allocation never
// hands out a live block: where the list turns bad it is cut, the rest counting as leaked.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "storage/block.h"

namespace corv {

// Header field offsets (block 1).
inline constexpr size_t kIndexLinkOffset = 0;  // indexNext in block 1, the link elsewhere
inline constexpr size_t kKeyCountOffset = 2;
inline constexpr size_t kFreeHeadOffset = 4;
inline constexpr size_t kNextBlockOffset = 6;
inline constexpr size_t kIndexEntriesOffset = 14;

// The highest block number a record chain can link to (links with the top bit set are not
// valid), and so the highest block the file is allowed to grow to.
inline constexpr BlockNumber kMaxBlockNumber = 0x7FFF;

// When a record needs the file to grow, it grows by at least this many blocks more than
// needed (a quarter of the file when that is more); the surplus goes to the free list, so
// that the writes of one calculation or one load grow (and fsync) the file once or a few
// times rather than once per record.
inline constexpr int kGrowthSpare = 7;

// Asked when a return file is missing and its name got the ".T92" extension appended: true
// creates the file. The argument is the path ("Tax return file \"%s\" not found, create it").
using CreateAsker = std::function<bool(const std::string& path)>;

enum class OpenStatus {
  kOpened,      // an existing file is open
  kCreated,     // a new file was created and is open
  kDeclined,    // the create question was answered no; no file is open
  kCantCreate,  // creation failed ("Can't create file \"%s\""); no file is open
  kInUse,       // another program holds the return open; nothing was touched
  kNoAccess     // the file exists but the system refuses to open it (openErrno() says why)
};

// How a return is opened: a writer holds an exclusive lock for as long as the file is open;
// a reader (dump, check) a shared one, and never writes.
enum class AccessMode { kWrite, kRead };

// The path for a return name: trailing characters with codes 1-32 removed, ".T92" appended
// when the name holds no '.'. appended (when given) tells whether the extension was added.
std::string returnPath(std::string_view name, bool* appended = nullptr);

// The key index cursor: the current index block (1 means the header copy, any other block
// is held in indexWork), the entry position in it, and the index blocks walked since the
// last keySearch (a chain that comes back to one of them is damaged).
struct KeyCursor {
  bool valid = false;
  BlockNumber block = 1;
  int position = 0;
  std::vector<BlockNumber> visited;
};

// Test hook: every operation that changes the file (a block or link write, a growth, an
// fsync) counts as one write; at the write numbered `at` the plan either stops the program
// there (SimulatedCrash is thrown before the write is made) or makes the write fail as a
// full disk would.
struct WriteFaults {
  int at = 0;         // 1-based; 0 never
  bool crash = true;  // true: stop before the write; false: the write fails (ENOSPC)
  int count = 0;      // writes seen so far
};
struct SimulatedCrash {};

class BlockFile {
 public:
  // directory: where return files are looked for and created ("" = current directory).
  explicit BlockFile(std::string directory = "") : directory_(std::move(directory)) {}
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;

  // Closes any open file, then opens the file for name (see returnPath), or creates it:
  // after asking when the extension was appended, without asking when the name carried its
  // own (TMISC.DAT). When the ".T92" path is missing, the same name with ".t92" is tried.
  // A reader never creates. A file is created whole under a temporary name and linked into
  // place, so a failed creation leaves nothing behind. Throws FatalError when the header of
  // an existing file cannot describe a return.
  OpenStatus openReturnFile(std::string_view name, const CreateAsker& askCreate,
                            AccessMode mode = AccessMode::kWrite);
  // The system's reason (errno) for the last kNoAccess or kCantCreate.
  int openErrno() const { return openErrno_; }
  void closeReturnFile();
  bool isOpen() const { return file_.isOpen(); }
  bool readOnly() const { return readOnly_; }
  // Path of the open file, directory included.
  const std::string& path() const { return path_; }
  const std::string& directory() const { return directory_; }
  const File& file() const { return file_; }

  // Reads block n and checks its CRC (errors 1211, 1212).
  void recGet(BlockNumber n, Block& buffer) const;
  // Block 1 from the header copy, any other block through recGet.
  void readBlock(BlockNumber n, Block& buffer) const;
  void readIndexBlock(BlockNumber n, Block& buffer) const { readBlock(n, buffer); }
  // Stores the CRC into buffer and writes it as block n, extending the file when n is at
  // or beyond nextBlock (errors 1210, 1211).
  void recPut(BlockNumber n, Block& buffer);
  // A block from the free list, else from an extension of the file (error 1310).
  // The caller writes the block in full with recPut before it is read again.
  BlockNumber recAllocate();
  // Puts block n at the head of the free list (error 1312).
  void recFree(BlockNumber n);

  // count blocks for new contents: from the free list first, the rest by one extension of
  // the file (with kGrowthSpare more for the free list). All or nothing: when the file
  // cannot grow, nothing has changed (error 1211). The blocks may be written at once; until
  // barrier() the header need not claim the extension.
  std::vector<BlockNumber> allocateBlocks(int count);
  // Step 3 of the write order: durable growth, then the header claims it. Cheap when the
  // file did not grow.
  void barrier();
  // Puts the blocks at the head of the free list, in order, with one header write.
  void freeBlocks(const std::vector<BlockNumber>& blocks);

  // The header copy; after changing it, call writeHeader.
  Block& header() { return header_; }
  const Block& header() const { return header_; }
  void writeHeader() { recPut(1, header_); }
  BlockNumber freeHead() const { return get16(&header_[kFreeHeadOffset]); }
  BlockNumber nextBlock() const { return get16(&header_[kNextBlockOffset]); }
  // Whole blocks the file holds (at least nextBlock - 1 in a sound file).
  int fileBlocks() const { return int(image_.size() / kBlockSize); }
  // Bytes after the last whole block.
  size_t partialBytes() const { return image_.size() % kBlockSize; }

  // The first two bytes of block n (a free block's link), 0 when n is not in the file.
  BlockNumber freeLink(BlockNumber n) const {
    return n != 0 && (uint64_t(n) - 1) * kBlockSize + 2 <= image_.size()
               ? get16(&image_[(size_t(n) - 1) * kBlockSize])
               : 0;
  }

  // Reads block n without throwing: false when it is not whole in the file or its CRC
  // differs.
  bool tryReadBlock(BlockNumber n, Block& buffer) const;

  // Directory commits (fsync after growth) made since the file was opened.
  int commits() const { return commits_; }

  void setWriteFaults(WriteFaults* faults) { faults_ = faults; }

  // Work areas shared by the index and record layers for this file.
  KeyCursor cursor;
  Block indexWork{};
  Block subRecord{};

 private:
  OpenStatus openExisting(const std::string& path, AccessMode mode);
  OpenStatus create(const std::string& path);
  void loadImage();
  void checkHeader();
  void commit(BlockNumber n);
  void setFreeHead(BlockNumber n) { put16(&header_[kFreeHeadOffset], n); }
  void setNextBlock(BlockNumber n) { put16(&header_[kNextBlockOffset], n); }
  void buildFreeList();
  // The free list as checked: pops its head (the next block after it becomes the head).
  BlockNumber popFree();
  // The fault plan's say on the next write: false when it must fail.
  bool writeAllowed();
  bool writeBytes(const uint8_t* bytes, size_t count, uint64_t offset);
  bool grow(uint64_t size);
  bool sync();
  void requireWritable(BlockNumber n) const;

  std::string directory_;
  std::string path_;
  File file_;
  bool readOnly_ = false;
  Block header_{};
  std::vector<uint8_t> image_;
  int commits_ = 0;
  int openErrno_ = 0;
  // The extension of the file that the header does not claim yet (0 when none).
  BlockNumber pendingNextBlock_ = 0;
  BlockNumber pendingFreeHead_ = 0;
  bool grownSinceSync_ = false;
  // The free list as checked against the live blocks, head at the back; valid once built.
  bool freeListBuilt_ = false;
  std::vector<BlockNumber> freeList_;
  WriteFaults* faults_ = nullptr;
};

}  // namespace corv
