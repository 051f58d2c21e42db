// KeyIndex: the ordered map from each RecordKey of a block file to the first block of the
// record's chain. It is one sorted list of 8-byte entries spread over a chain of index
// blocks that starts in the header (block 1):
//   index block:  0 2 link to the next index block (0 in the last; indexNext in block 1)
//                 2 2 keyCount, 0-30
//                 4 10 header fields in block 1, reserved in the others
//                14 240 30 entries
//   entry:        0 6 key (five characters of form code and a selector, never a NUL)
//                 6 2 block
// Reading the valid entries along the chain gives strictly ascending keys (byte-wise,
// unsigned, a NUL sorts first). Any block may hold fewer than 30 entries, none included:
// deletion never moves entries between blocks and empty blocks stay in the chain; insertion
// ripples one entry from each full block into the next and grows the chain only at its end;
// the blocks after the first that a ripple changes are written as copies into new blocks.
//
// All operations read index blocks through readBlock and write every changed block at once.
// keySearch sets the file's cursor and keyNext advances it; keyInsert and keyDelete leave
// it unusable. A chain that loops or leads back to the header, or a block claiming more
// than 30 entries, ends with error 1211 on that block.
#pragma once

#include <array>
#include <vector>

#include "storage/block_file.h"

namespace corv {

inline constexpr int kEntriesPerIndexBlock = 30;
inline constexpr size_t kKeyEntrySize = 8;
inline constexpr size_t kKeySize = 6;

struct KeyEntry {
  std::array<char, kKeySize> key{};
  BlockNumber block = 0;
};

// Byte-wise unsigned comparison over six bytes that stops at a NUL: <0, 0 or >0.
int compareKeys(const char* a, const char* b);

// First entry whose key is not smaller than entry.key: 0 exact match, -1 a greater key was
// found (both copy the entry into entry and leave the cursor on it), 1 none.
int keySearch(BlockFile& file, KeyEntry& entry);
// 0 when the next entry in key order was copied into entry; 1 at the end of the index.
int keyNext(BlockFile& file, KeyEntry& entry);
// Inserts the entry, or replaces the block number of the entry with the same key. A change
// of one index block is one write in place; a ripple across blocks writes the blocks after
// the first into new blocks, then switches over with one write of the first (see the write
// order in block_file.h), so an interruption leaves the old index or the new.
void keyInsert(BlockFile& file, const KeyEntry& entry);
// The same with the new blocks the insertion needs given (allocated with the data they will
// index, so that a full disk fails before anything is written).
void keyInsert(BlockFile& file, const KeyEntry& entry, const std::vector<BlockNumber>& fresh);
// How many new blocks keyInsert of entry needs.
int keyInsertBlocks(BlockFile& file, const KeyEntry& entry);
// 1 when the entry with entry.key was removed (and copied into entry), 0 when absent.
int keyDelete(BlockFile& file, KeyEntry& entry);

// The entry count of index block n held in buffer, checked (error 1211 above 30).
int indexKeyCount(const Block& buffer, BlockNumber n);
KeyEntry indexEntry(const Block& buffer, int position);

}  // namespace corv
