#include "storage/key_index.h"

#include <algorithm>
#include <cstring>

#include "storage/file_error.h"

namespace corv {
namespace {

size_t entryOffset(int position) {
  return kIndexEntriesOffset + size_t(position) * kKeyEntrySize;
}

void setEntry(Block& buffer, int position, const KeyEntry& entry) {
  uint8_t* p = &buffer[entryOffset(position)];
  std::memcpy(p, entry.key.data(), kKeySize);
  put16(p + kKeySize, entry.block);
}

void setKeyCount(Block& buffer, int count) {
  put16(&buffer[kKeyCountOffset], static_cast<uint16_t>(count));
}

BlockNumber linkOf(const Block& buffer) {
  return get16(&buffer[kIndexLinkOffset]);
}

// Starts a walk of the index chain at the header.
Block* startWalk(BlockFile& file) {
  file.cursor.visited.clear();
  file.cursor.visited.push_back(1);
  file.cursor.block = 1;
  file.cursor.position = 0;
  return &file.header();
}

// Follows a link of the chain into the work buffer. A link to a block already walked (the
// header included) would loop for ever.
Block* followLink(BlockFile& file, BlockNumber link) {
  std::vector<BlockNumber>& visited = file.cursor.visited;
  if (std::find(visited.begin(), visited.end(), link) != visited.end()) {
    fatalDamagedBlock(link);
  }
  file.readIndexBlock(link, file.indexWork);
  indexKeyCount(file.indexWork, link);
  visited.push_back(link);
  file.cursor.block = link;
  file.cursor.position = 0;
  return &file.indexWork;
}

}  // namespace

int compareKeys(const char* a, const char* b) {
  for (size_t i = 0; i < kKeySize; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

int indexKeyCount(const Block& buffer, BlockNumber n) {
  int count = get16(&buffer[kKeyCountOffset]);
  if (count > kEntriesPerIndexBlock) fatalDamagedBlock(n);
  return count;
}

KeyEntry indexEntry(const Block& buffer, int position) {
  KeyEntry entry;
  const uint8_t* p = &buffer[entryOffset(position)];
  std::memcpy(entry.key.data(), p, kKeySize);
  entry.block = get16(p + kKeySize);
  return entry;
}

int keySearch(BlockFile& file, KeyEntry& entry) {
  Block* current = startWalk(file);
  file.cursor.valid = true;
  for (;;) {
    int count = indexKeyCount(*current, file.cursor.block);
    for (int i = 0; i < count; ++i) {
      KeyEntry found = indexEntry(*current, i);
      int c = compareKeys(entry.key.data(), found.key.data());
      if (c <= 0) {
        entry = found;
        file.cursor.position = i;
        return c == 0 ? 0 : -1;
      }
    }
    BlockNumber link = linkOf(*current);
    if (link == 0) {
      file.cursor.position = count;
      return 1;
    }
    current = followLink(file, link);
  }
}

int keyNext(BlockFile& file, KeyEntry& entry) {
  KeyCursor& cursor = file.cursor;
  if (!cursor.valid) return 1;
  Block* current = cursor.block == 1 ? &file.header() : &file.indexWork;
  int position = cursor.position + 1;
  int count;
  while (position >= (count = indexKeyCount(*current, cursor.block))) {
    BlockNumber link = linkOf(*current);
    if (link == 0) {
      cursor.position = count;
      return 1;
    }
    current = followLink(file, link);
    position = 0;
  }
  cursor.position = position;
  entry = indexEntry(*current, position);
  return 0;
}

namespace {

// An insertion worked out on copies of the index blocks it passes through, before anything
// is written. The blocks it changes form one run of the chain (first..last, counted in the
// walk), perhaps followed by a new block that grows the chain.
struct InsertPlan {
  struct Walked {
    BlockNumber number;
    Block image;
  };
  std::vector<Walked> walk;  // the chain from the header up to the last block changed
  int first = -1;            // first changed block (index into walk), -1 when none
  int last = -1;
  bool grows = false;
  Block added{};  // the new last block when grows

  void touch(int k) {
    if (first < 0) first = k;
    last = k;
  }
  // New blocks the insertion needs: copies of the changed run after its first block, which
  // is rewritten in place as the switch, and the block that grows the chain.
  int freshNeeded() const { return first < 0 ? 0 : (last - first) + (grows ? 1 : 0); }
};

InsertPlan planInsert(BlockFile& file, const KeyEntry& entry) {
  InsertPlan plan;
  plan.walk.push_back({1, file.header()});
  std::vector<BlockNumber> visited{1};
  KeyEntry carry = entry;
  bool shifting = false;
  for (int k = 0;; ++k) {
    Block& current = plan.walk[k].image;
    int count = indexKeyCount(current, plan.walk[k].number);
    for (int i = 0; i < count; ++i) {
      KeyEntry here = indexEntry(current, i);
      int c = compareKeys(carry.key.data(), here.key.data());
      if (c == 0) {
        setEntry(current, i, carry);
        plan.touch(k);
        return plan;
      }
      if (c < 0) shifting = true;
      if (shifting) {
        setEntry(current, i, carry);
        carry = here;
        plan.touch(k);
      }
    }
    BlockNumber link = linkOf(current);
    if (count < kEntriesPerIndexBlock && (shifting || link == 0)) {
      setEntry(current, count, carry);
      setKeyCount(current, count + 1);
      plan.touch(k);
      return plan;
    }
    if (link != 0) {
      if (std::find(visited.begin(), visited.end(), link) != visited.end()) {
        fatalDamagedBlock(link);
      }
      visited.push_back(link);
      Block next;
      file.readIndexBlock(link, next);
      indexKeyCount(next, link);
      plan.walk.push_back({link, next});
      shifting = false;
      continue;
    }
    // Full and last: the chain grows by one block, which takes the carried entry.
    plan.touch(k);
    plan.grows = true;
    plan.added.fill(0);
    setEntry(plan.added, 0, carry);
    setKeyCount(plan.added, 1);
    return plan;
  }
}

// Writes a planned insertion: the copies first, where nothing refers to them yet, then one
// block write (the first changed block, in place) switches the chain over to them, then
// the blocks they replace are freed. A stop at any point leaves the old index or the new.
void applyInsert(BlockFile& file, InsertPlan& plan, const std::vector<BlockNumber>& fresh) {
  if (plan.first < 0) return;
  // REQUIRES: fresh holds plan.freshNeeded() blocks.
  std::vector<BlockNumber> number(plan.walk.size(), 0);
  size_t used = 0;
  for (int k = plan.first + 1; k <= plan.last; ++k) number[k] = fresh[used++];
  const BlockNumber added = plan.grows ? fresh[used++] : 0;
  for (int k = plan.first; k <= plan.last; ++k) {
    if (k < plan.last) {
      put16(&plan.walk[k].image[kIndexLinkOffset], number[k + 1]);
    } else if (plan.grows) {
      put16(&plan.walk[k].image[kIndexLinkOffset], added);
    }
  }
  if (plan.grows) file.recPut(added, plan.added);
  for (int k = plan.first + 1; k <= plan.last; ++k) file.recPut(number[k], plan.walk[k].image);
  file.barrier();
  const Block& image = plan.walk[plan.first].image;
  if (plan.walk[plan.first].number == 1) {
    // The header's own fields are the allocator's, and may have changed meanwhile.
    Block& header = file.header();
    std::copy_n(image.begin(), kFreeHeadOffset, header.begin());
    std::copy(image.begin() + kIndexEntriesOffset, image.begin() + kBlockPayload,
              header.begin() + kIndexEntriesOffset);
    file.writeHeader();
  } else {
    Block copy = image;
    file.recPut(plan.walk[plan.first].number, copy);
  }
  std::vector<BlockNumber> replaced;
  for (int k = plan.first + 1; k <= plan.last; ++k) replaced.push_back(plan.walk[k].number);
  if (!replaced.empty()) file.freeBlocks(replaced);
}

}  // namespace

int keyInsertBlocks(BlockFile& file, const KeyEntry& entry) {
  file.cursor.valid = false;
  return planInsert(file, entry).freshNeeded();
}

void keyInsert(BlockFile& file, const KeyEntry& entry, const std::vector<BlockNumber>& fresh) {
  file.cursor.valid = false;
  InsertPlan plan = planInsert(file, entry);
  if (int(fresh.size()) < plan.freshNeeded()) {
    fatalFileError<FileError::kAllocate>();
  }
  applyInsert(file, plan, fresh);
}

void keyInsert(BlockFile& file, const KeyEntry& entry) {
  file.cursor.valid = false;
  InsertPlan plan = planInsert(file, entry);
  std::vector<BlockNumber> fresh = file.allocateBlocks(plan.freshNeeded());
  applyInsert(file, plan, fresh);
}

int keyDelete(BlockFile& file, KeyEntry& entry) {
  Block* current = startWalk(file);
  file.cursor.valid = false;
  for (;;) {
    BlockNumber block = file.cursor.block;
    int count = indexKeyCount(*current, block);
    for (int i = 0; i < count; ++i) {
      KeyEntry here = indexEntry(*current, i);
      if (compareKeys(entry.key.data(), here.key.data()) != 0) continue;
      entry = here;
      for (int j = i + 1; j < count; ++j) setEntry(*current, j - 1, indexEntry(*current, j));
      setKeyCount(*current, count - 1);
      file.recPut(block, *current);
      return 1;
    }
    BlockNumber link = linkOf(*current);
    if (link == 0) return 0;
    current = followLink(file, link);
  }
}

}  // namespace corv
