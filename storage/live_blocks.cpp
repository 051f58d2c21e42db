#include "storage/live_blocks.h"

#include <cstring>

#include "storage/file_error.h"
#include "storage/key_index.h"
#include "storage/records.h"

namespace corv {
namespace {

bool isDataBlock(BlockNumber n, BlockNumber nextBlock) {
  return n >= 2 && n < nextBlock;
}

// Marks the blocks of one record chain, the way GetRec would walk it, ending quietly at
// the first block that does not belong. A link to a block is enough to keep that block.
void markChain(const BlockFile& file, const KeyEntry& entry, std::vector<bool>& live) {
  const BlockNumber end = file.nextBlock();
  BlockNumber n = entry.block;
  uint8_t sequence = '0';
  Block block;
  for (int k = 0; k < kMaxRecordBlocks && isDataBlock(n, end) && !live[n]; ++k) {
    live[n] = true;
    if (!file.tryReadBlock(n, block)) return;
    if (block[kSequenceOffset] != sequence++) return;
    if (std::memcmp(block.data(), entry.key.data(), kKeySize) != 0) return;
    n = get16(&block[kSrNextOffset]);
  }
}

}  // namespace

std::vector<bool> findLiveBlocks(const BlockFile& file) {
  const BlockNumber end = file.nextBlock();
  std::vector<bool> live(end, false);
  if (end > 1) live[1] = true;
  std::vector<KeyEntry> entries;
  Block current = file.header();
  BlockNumber block = 1;
  for (;;) {
    int count = indexKeyCount(current, block);
    for (int i = 0; i < count; ++i) entries.push_back(indexEntry(current, i));
    BlockNumber link = get16(&current[kIndexLinkOffset]);
    if (link == 0) break;
    if (link >= end || live[link]) fatalDamagedBlock(link);
    live[link] = true;
    file.recGet(link, current);
    block = link;
  }
  for (const KeyEntry& entry : entries) markChain(file, entry, live);
  return live;
}

}  // namespace corv
