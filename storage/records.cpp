#include "storage/records.h"

#include <algorithm>
#include <cstring>

#include "storage/file_error.h"
#include "storage/key_index.h"

namespace corv {
namespace {

constexpr size_t kDataEnd = kSubRecordDataOffset + kSubRecordDataSize;
constexpr uint8_t kFirstSequence = '0';
constexpr int kOneByteSlotCodes = 250;

bool keyMatches(const Block& block, const std::array<char, 6>& key) {
  return std::memcmp(block.data(), key.data(), key.size()) == 0;
}

// Reads the record stream of a chain, crossing into the next block of the chain whenever
// the current data field is used up, and fills the buffer's Nextp as it goes.
class StreamReader {
 public:
  StreamReader(BlockFile& file, FormRecord& record) : file_(file), record_(record) {}

  uint8_t next() {
    if (position_ == kDataEnd) nextBlock();
    return file_.subRecord[position_++];
  }

  uint32_t next32() {
    uint8_t bytes[4];
    for (uint8_t& b : bytes) b = next();
    return get32(bytes);
  }

 private:
  void nextBlock() {
    Block& block = file_.subRecord;
    BlockNumber link = get16(&block[kSrNextOffset]);
    if (link == 0 || (link & 0x8000) || link == 1) fatalFileError<FileError::kChainTooShort>();
    if (chain_ + 1 >= kMaxRecordBlocks) fatalFileError<FileError::kChainSequence>();
    record_.nextp[++chain_] = link;
    file_.readBlock(link, block);
    if (block[kSequenceOffset] != sequence_) fatalFileError<FileError::kChainSequence>();
    ++sequence_;
    if (!keyMatches(block, record_.key)) fatalFileError<FileError::kChainKey>();
    position_ = kSubRecordDataOffset;
  }

  BlockFile& file_;
  FormRecord& record_;
  size_t position_ = kSubRecordDataOffset;
  int chain_ = 0;
  uint8_t sequence_ = kFirstSequence + 1;
};

template <typename In>
void readSlots(In& in, FormRecord& record) {
  for (;;) {
    uint8_t code = in.next();
    if (code == kStreamEnd) return;
    int slot = code;
    if (code >= kOneByteSlotCodes) slot = in.next() + kOneByteSlotCodes * (code - 249);
    if (slot >= record.slotCount()) fatalFileError<FileError::kSlotOutOfRange>();
    record.slots[slot] = static_cast<Amount>(in.next32());
  }
}

template <typename In>
void readStrings(In& in, FormRecord& record) {
  // The last byte of the area is its NUL: characters go to positions before it.
  const size_t limit = record.strings.size() - 1;
  size_t position = 0;
  for (;;) {
    uint8_t b = in.next();
    if (b == kStreamEnd) return;
    if (b == kSpaceRun) {
      size_t run = in.next();
      if (position + run > limit) fatalFileError<FileError::kStringOverrun>();
      position += run;  // ClearRec left those positions blank
    } else {
      if (position >= limit) fatalFileError<FileError::kStringOverrun>();
      record.strings[position++] = static_cast<char>(b);
    }
  }
}

void appendSlots(const FormRecord& record, std::vector<uint8_t>& out) {
  for (int j = 0; j < record.slotCount(); ++j) {
    Amount value = record.slots[j];
    if (value == 0) continue;
    if (j < kOneByteSlotCodes) {
      out.push_back(static_cast<uint8_t>(j));
    } else {
      out.push_back(static_cast<uint8_t>(249 + j / kOneByteSlotCodes));
      out.push_back(static_cast<uint8_t>(j % kOneByteSlotCodes));
    }
    uint8_t bytes[4];
    put32(bytes, static_cast<uint32_t>(value));
    out.insert(out.end(), bytes, bytes + 4);
  }
}

void appendStrings(const FormRecord& record, std::vector<uint8_t>& out) {
  const std::vector<char>& s = record.strings;
  const size_t end = std::find(s.begin(), s.end(), '\0') - s.begin();
  size_t i = 0;
  while (i < end) {
    if (s[i] != ' ') {
      out.push_back(static_cast<uint8_t>(s[i++]));
      continue;
    }
    size_t run = 0;
    while (i + run < end && s[i + run] == ' ') ++run;
    if (i + run == end) break;  // trailing blanks are not stored
    i += run;
    while (run > 2) {
      size_t n = std::min<size_t>(run, 255);
      out.push_back(kSpaceRun);
      out.push_back(static_cast<uint8_t>(n));
      run -= n;
    }
    out.insert(out.end(), run, ' ');
  }
}

// The chain the index holds for a key today, walked the way GetRec reads it and ending
// quietly where it stops belonging to the key: whatever GetRec could read of it is freed
// when the record is rewritten or erased, whatever a buffer remembers of it.
std::vector<BlockNumber> storedChain(const BlockFile& file, const KeyEntry& entry) {
  std::vector<BlockNumber> chain;
  BlockNumber n = entry.block;
  uint8_t sequence = kFirstSequence;
  Block block;
  while (n >= 2 && n < file.nextBlock() && int(chain.size()) < kMaxRecordBlocks &&
         std::find(chain.begin(), chain.end(), n) == chain.end() && file.tryReadBlock(n, block) &&
         block[kSequenceOffset] == sequence++ && keyMatches(block, entry.key)) {
    chain.push_back(n);
    n = get16(&block[kSrNextOffset]);
  }
  return chain;
}

// A whole stream held in memory (salvage): running out of it is the chain ending early.
class BytesReader {
 public:
  explicit BytesReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  uint8_t next() {
    if (position_ >= bytes_.size()) fatalFileError<FileError::kChainTooShort>();
    return bytes_[position_++];
  }
  uint32_t next32() {
    uint8_t b[4];
    for (uint8_t& x : b) x = next();
    return get32(b);
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t position_ = 0;
};

}  // namespace

void decodeRecordStream(const std::vector<uint8_t>& stream, FormRecord& record) {
  BytesReader in(stream);
  readSlots(in, record);
  readStrings(in, record);
}

std::array<char, 6> recordKey(std::string_view code) {
  std::array<char, 6> key;
  key.fill(' ');
  for (size_t i = 0; i < key.size() && i < code.size() && code[i] != '\0'; ++i) key[i] = code[i];
  return key;
}

void ClearRec(FormRecord& record) {
  record.clear();
}

std::vector<uint8_t> encodeRecordStream(const FormRecord& record) {
  std::vector<uint8_t> out;
  appendSlots(record, out);
  out.push_back(kStreamEnd);
  appendStrings(record, out);
  out.push_back(kStreamEnd);
  return out;
}

bool GetRec(BlockFile& file, FormRecord& record, std::string_view code) {
  ClearRec(record);
  record.loaded = true;
  record.key = recordKey(code);
  KeyEntry entry;
  entry.key = record.key;
  if (keySearch(file, entry) != 0) return false;

  // The header is never part of a record, and no chain starts beyond the linkable blocks.
  BlockNumber first = entry.block;
  if (first < 2 || first > kMaxBlockNumber) fatalFileError<FileError::kRecordKey>();
  record.nextp[0] = first;
  Block& block = file.subRecord;
  file.readBlock(first, block);
  if (block[kSequenceOffset] != kFirstSequence) fatalFileError<FileError::kFirstBlockSequence>();
  if (!keyMatches(block, record.key)) fatalFileError<FileError::kRecordKey>();

  StreamReader in(file, record);
  readSlots(in, record);
  readStrings(in, record);
  if (get16(&block[kSrNextOffset]) != 0) fatalFileError<FileError::kFinalLinkNotZero>();
  record.exists = true;
  return true;
}

void PutRec(BlockFile& file, FormRecord& record, bool force) {
  if (!record.loaded) fatalFileError<FileError::kPutBeforeGet>();
  if (!force && !record.modified) return;
  record.exists = true;
  if (record.slotCount() > kMaxSlotCount) fatalFileError<FileError::kRecordTooLarge>();

  const std::vector<uint8_t> stream = encodeRecordStream(record);
  const size_t blocks =
      std::max<size_t>(1, (stream.size() + kSubRecordDataSize - 1) / kSubRecordDataSize);
  if (blocks > size_t(kMaxRecordBlocks)) fatalFileError<FileError::kRecordTooLarge>();
  const bool carriesData = stream.size() > 2;

  KeyEntry entry;
  entry.key = record.key;
  const bool stored = keySearch(file, entry) == 0;
  const std::vector<BlockNumber> old =
      stored ? storedChain(file, entry) : std::vector<BlockNumber>{};
  record.nextp.fill(0);
  entry.key = record.key;
  if (!carriesData) {
    if (stored) {
      keyDelete(file, entry);
      if (!old.empty()) file.freeBlocks(old);
    }
    record.exists = false;
    return;
  }

  // The new chain goes into blocks nothing refers to; the index entry switches to it once
  // it is whole, and only then is the old chain freed.
  entry.block = 0;
  const int indexBlocks = stored ? 0 : keyInsertBlocks(file, entry);
  std::vector<BlockNumber> fresh = file.allocateBlocks(int(blocks) + indexBlocks);
  Block& block = file.subRecord;
  std::memcpy(block.data(), record.key.data(), record.key.size());
  block[kSequenceOffset] = kFirstSequence;
  for (size_t k = 0; k < blocks; ++k) {
    size_t from = k * kSubRecordDataSize;
    size_t n = std::min(kSubRecordDataSize, stream.size() - from);
    std::memcpy(&block[kSubRecordDataOffset], stream.data() + from, n);
    std::fill(block.begin() + kSubRecordDataOffset + n, block.begin() + kDataEnd, kBlockFiller);
    put16(&block[kSrNextOffset], k + 1 < blocks ? fresh[k + 1] : 0);
    file.recPut(fresh[k], block);
    record.nextp[k] = fresh[k];
    ++block[kSequenceOffset];
  }
  entry.block = fresh[0];
  keyInsert(file, entry, std::vector<BlockNumber>(fresh.begin() + ptrdiff_t(blocks), fresh.end()));
  if (!old.empty()) file.freeBlocks(old);
}

void EraRec(BlockFile& file, FormRecord& record) {
  if (!record.loaded) fatalFileError<FileError::kEraseBeforeGet>();
  KeyEntry entry;
  entry.key = record.key;
  if (keySearch(file, entry) != 0) {
    if (record.nextp[0] != 0) fatalFileError<FileError::kEraseKeyMissing>();
  } else {
    // Checked before anything is written.
    if (record.nextp[0] != 0 && entry.block != record.nextp[0]) {
      fatalFileError<FileError::kEraseChainMismatch>();
    }
    std::vector<BlockNumber> old = storedChain(file, entry);
    keyDelete(file, entry);
    if (!old.empty()) file.freeBlocks(old);
  }
  ClearRec(record);
}

}  // namespace corv
