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
// The header is kept in memory as a copy that is written through on every change, so the
// file on disk is consistent with it after each operation; every other block is read from
// disk when needed, except index blocks, which are kept once read. Each extension of the
// file is committed with fsync.
//
// Damaged files end in a numbered FatalError, never in a crash, a hang or a block handed to
// two owners: reads are bounded by the block size, a header whose nextBlock does not cover
// the file is raised to cover it, and the free list is checked (once per open, on first use)
// against the blocks that the index and the record chains still reference, so that
// recAllocate never hands out a live block (error 1310 instead).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Asked when a return file is missing and its name got the ".T92" extension appended: true
// creates the file. The argument is the path ("Tax return file \"%s\" not found, create it").
using CreateAsker = std::function<bool(const std::string& path)>;

enum class OpenStatus {
  kOpened,     // an existing file is open
  kCreated,    // a new file was created and is open
  kDeclined,   // the create question was answered no; no file is open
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

class BlockFile {
 public:
  // directory: where return files are looked for and created ("" = current directory).
  explicit BlockFile(std::string directory = "") : directory_(std::move(directory)) {}
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;

  // Closes any open file, then opens the file for name (see returnPath), or creates it:
  // after asking when the extension was appended, without asking when the name carried its
  // own (TMISC.DAT). When the ".T92" path is missing, the same name with ".t92" is tried.
  // Throws FatalError when the header of an existing file cannot be read.
  OpenStatus openReturnFile(std::string_view name, const CreateAsker& askCreate,
                            AccessMode mode = AccessMode::kWrite);
  // The system's reason (errno) for the last kNoAccess or kCantCreate.
  int openErrno() const { return openErrno_; }
  void closeReturnFile();
  bool isOpen() const { return file_.isOpen(); }
  // Path of the open file, directory included.
  const std::string& path() const { return path_; }
  const std::string& directory() const { return directory_; }
  const File& file() const { return file_; }

  // Reads block n from disk and checks its CRC (errors 1211, 1212).
  void recGet(BlockNumber n, Block& buffer) const;
  // Block 1 from the header copy, any other block through recGet.
  void readBlock(BlockNumber n, Block& buffer) const;
  // readBlock for the key index: index blocks are read again and again by every search,
  // so they are kept once read (every write and free of a block goes through this object,
  // which keeps the copies current).
  void readIndexBlock(BlockNumber n, Block& buffer);
  // Stores the CRC into buffer and writes it as block n, extending the file when n is at
  // or beyond nextBlock (errors 1210, 1211).
  void recPut(BlockNumber n, Block& buffer);
  // A block from the free list, else from an extension of the file (error 1310).
  // The caller writes the block in full with recPut before it is read again.
  BlockNumber recAllocate();
  // Puts block n at the head of the free list (error 1312).
  void recFree(BlockNumber n);

  // The header copy; after changing it, call writeHeader.
  Block& header() { return header_; }
  const Block& header() const { return header_; }
  void writeHeader() { recPut(1, header_); }
  BlockNumber freeHead() const { return get16(&header_[kFreeHeadOffset]); }
  BlockNumber nextBlock() const { return get16(&header_[kNextBlockOffset]); }

  // Reads block n without throwing: false when it is not whole in the file or its CRC
  // differs.
  bool tryReadBlock(BlockNumber n, Block& buffer) const;

  // Directory commits (fsync after growth) made since the file was opened.
  int commits() const { return commits_; }

  // Work areas shared by the index and record layers for this file.
  KeyCursor cursor;
  Block indexWork{};
  Block subRecord{};

 private:
  void create();
  void commit();
  void setFreeHead(BlockNumber n) { put16(&header_[kFreeHeadOffset], n); }
  void setNextBlock(BlockNumber n) { put16(&header_[kNextBlockOffset], n); }
  void coverFileSize();
  void buildFreeList();

  std::string directory_;
  std::string path_;
  File file_;
  Block header_{};
  int commits_ = 0;
  int openErrno_ = 0;
  std::unordered_map<BlockNumber, Block> indexBlocks_;
  // The free list as checked against the live blocks, head at the back; valid once built.
  bool freeListBuilt_ = false;
  std::vector<BlockNumber> freeList_;
};

}  // namespace corv
