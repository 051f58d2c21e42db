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
    fatalFileError("1211: Can't read record %d in recGet()", link);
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
  if (count > kEntriesPerIndexBlock) fatalFileError("1211: Can't read record %d in recGet()", n);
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

void keyInsert(BlockFile& file, const KeyEntry& entry) {
  Block* current = startWalk(file);
  file.cursor.valid = false;
  KeyEntry carry = entry;
  bool shifting = false;
  for (;;) {
    BlockNumber block = file.cursor.block;
    int count = indexKeyCount(*current, block);
    for (int i = 0; i < count; ++i) {
      KeyEntry here = indexEntry(*current, i);
      int c = compareKeys(carry.key.data(), here.key.data());
      if (c == 0) {
        setEntry(*current, i, carry);
        file.recPut(block, *current);
        return;
      }
      if (c < 0) shifting = true;
      if (shifting) {
        setEntry(*current, i, carry);
        carry = here;
      }
    }
    BlockNumber link = linkOf(*current);
    if (count < kEntriesPerIndexBlock && (shifting || link == 0)) {
      setEntry(*current, count, carry);
      setKeyCount(*current, count + 1);
      file.recPut(block, *current);
      return;
    }
    if (link != 0) {
      if (shifting) file.recPut(block, *current);
      current = followLink(file, link);
      shifting = false;
      continue;
    }
    // Full and last: the chain grows by one block, which takes the carried entry.
    BlockNumber added = file.recAllocate();
    put16(&(*current)[kIndexLinkOffset], added);
    file.recPut(block, *current);
    file.indexWork.fill(0);
    current = &file.indexWork;
    file.cursor.visited.push_back(added);
    file.cursor.block = added;
    shifting = false;
  }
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
