#include "storage/return_check.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "model/record_codes.h"
#include "model/record_geometry.h"
#include "platform/fatal_error.h"
#include "storage/crc16.h"
#include "storage/key_index.h"
#include "storage/records.h"

namespace corv {
namespace {

std::string keyText(const std::array<char, kKeySize>& key) {
  return std::string(key.data(), key.size());
}

std::string quoted(const std::string& key) {
  return "\"" + key + "\"";
}

}  // namespace

FormRecord recordBufferFor(const std::string& key) {
  std::string taxpayerKey(kKeySize, ' ');
  taxpayerKey.replace(0, std::strlen(kTaxpayerRecordCode), kTaxpayerRecordCode);
  return FormRecord(key == taxpayerKey ? kTaxpayerGeometry : kFormGeometry, false);
}

CheckReport checkBlockFile(BlockFile& file) {
  CheckReport report;
  const BlockNumber end = file.nextBlock();
  std::vector<int> owner(end, 0);  // 0 none, 1 index, 2 record, 3 free
  owner[1] = 1;

  // The index chain: strictly ascending keys, counts within a block, links inside the file.
  std::vector<KeyEntry> entries;
  Block current = file.header();
  BlockNumber number = 1;
  for (;;) {
    int count = get16(&current[kKeyCountOffset]);
    if (count > kEntriesPerIndexBlock) {
      report.problems.push_back("index block " + std::to_string(number) + " claims " +
                                std::to_string(count) + " entries");
      break;
    }
    for (int i = 0; i < count; ++i) {
      KeyEntry e = indexEntry(current, i);
      if (!entries.empty() && compareKeys(entries.back().key.data(), e.key.data()) >= 0) {
        report.problems.push_back("index key " + quoted(keyText(e.key)) + " is out of order");
      }
      entries.push_back(e);
    }
    BlockNumber link = get16(&current[kIndexLinkOffset]);
    if (link == 0) break;
    if (link >= end || owner[link] != 0) {
      report.problems.push_back("index block " + std::to_string(number) + " links to block " +
                                std::to_string(link));
      break;
    }
    if (!file.tryReadBlock(link, current)) {
      report.problems.push_back("index block " + std::to_string(link) + " can't be read");
      break;
    }
    owner[link] = 1;
    number = link;
  }

  // Every record as the program reads it; no block belongs to two owners.
  for (const KeyEntry& e : entries) {
    const std::string key = keyText(e.key);
    FormRecord r = recordBufferFor(key);
    try {
      GetRec(file, r, key);
    } catch (const FatalError& error) {
      report.problems.push_back("record " + quoted(key) + ": " + error.what());
      continue;
    }
    bool shared = false;
    for (BlockNumber b : r.nextp) {
      if (b == 0) break;
      if (owner[b] != 0) shared = true;
      owner[b] = 2;
    }
    if (shared) {
      report.problems.push_back("record " + quoted(key) + " shares blocks with another");
    } else {
      ++report.records;
    }
  }

  // The free list: inside the file, no loop, no live block.
  for (BlockNumber b = file.freeHead(); b != 0; b = file.freeLink(b)) {
    if (b < 2 || b >= end || owner[b] != 0) {
      report.problems.push_back("the free list runs into block " + std::to_string(b));
      break;
    }
    owner[b] = 3;
  }

  for (BlockNumber b = 2; b < end; ++b) {
    if (owner[b] == 0) report.leaked.push_back(b);
  }
  return report;
}

namespace {

struct RawFile {
  const std::vector<uint8_t>& image;
  int blocks() const { return int(image.size() / kBlockSize); }
  const uint8_t* block(int n) const { return &image[size_t(n - 1) * kBlockSize]; }
  bool valid(int n) const {
    return n >= 1 && n <= blocks() &&
           get16(block(n) + kBlockPayload) == crc16Arc(block(n), kBlockPayload);
  }
};

// The stream of the chain starting at first, or false when the chain is not whole.
bool readChain(const RawFile& raw, int first, const std::string& key, std::vector<uint8_t>& out) {
  out.clear();
  int n = first;
  for (int k = 0; k < kMaxRecordBlocks; ++k) {
    if (n < 2 || !raw.valid(n)) return false;
    const uint8_t* b = raw.block(n);
    if (b[kSequenceOffset] != '0' + k || std::memcmp(b, key.data(), kKeySize) != 0) return false;
    out.insert(out.end(), b + kSubRecordDataOffset, b + kSubRecordDataOffset + kSubRecordDataSize);
    n = get16(b + kSrNextOffset);
    if (n == 0) return true;
  }
  return false;
}

bool decodeChain(const RawFile& raw, int first, const std::string& key, FormRecord& r) {
  std::vector<uint8_t> stream;
  if (!readChain(raw, first, key, stream)) return false;
  r.clear();
  try {
    decodeRecordStream(stream, r);
  } catch (const FatalError&) {
    return false;
  }
  return true;
}

bool plausibleKey(const uint8_t* b) {
  return std::all_of(b, b + kKeySize, [](uint8_t c) { return c >= 32 && c < 127; });
}

}  // namespace

Salvage salvageRecords(const std::vector<uint8_t>& image) {
  Salvage result;
  RawFile raw{image};
  std::map<std::string, FormRecord> taken;

  // The index, as far as it can be read.
  std::vector<std::pair<std::string, int>> indexed;
  std::set<int> walked;
  for (int n = 1; n != 0;) {
    if (!raw.valid(n) || walked.count(n)) {
      result.notes.push_back("index block " + std::to_string(n) + " could not be read");
      break;
    }
    walked.insert(n);
    const uint8_t* b = raw.block(n);
    int count = std::min<int>(get16(b + kKeyCountOffset), kEntriesPerIndexBlock);
    for (int i = 0; i < count; ++i) {
      const uint8_t* e = b + kIndexEntriesOffset + i * kKeyEntrySize;
      indexed.emplace_back(std::string(reinterpret_cast<const char*>(e), kKeySize),
                           get16(e + kKeySize));
    }
    n = get16(b + kIndexLinkOffset);
  }
  for (const auto& [key, first] : indexed) {
    if (taken.count(key)) continue;
    FormRecord r = recordBufferFor(key);
    if (decodeChain(raw, first, key, r)) taken.emplace(key, std::move(r));
  }

  // Whole chains the index does not (or no longer readably) name.
  std::map<std::string, std::vector<int>> others;
  for (int n = 2; n <= raw.blocks(); ++n) {
    const uint8_t* b = raw.block(n);
    if (!raw.valid(n) || b[kSequenceOffset] != '0' || !plausibleKey(b)) continue;
    std::string key(reinterpret_cast<const char*>(b), kKeySize);
    if (!taken.count(key)) others[key].push_back(n);
  }
  for (const auto& [key, firsts] : others) {
    std::vector<std::pair<int, FormRecord>> whole;
    for (int first : firsts) {
      FormRecord r = recordBufferFor(key);
      if (decodeChain(raw, first, key, r)) whole.emplace_back(first, std::move(r));
    }
    if (whole.empty()) continue;
    if (whole.size() > 1) {
      result.notes.push_back("record " + quoted(key) + ": " + std::to_string(whole.size()) +
                             " versions found, the one in block " +
                             std::to_string(whole.front().first) + " kept");
    }
    taken.emplace(key, std::move(whole.front().second));
  }
  for (const auto& [key, first] : indexed) {
    if (!taken.count(key)) result.notes.push_back("record " + quoted(key) + " could not be read");
  }
  for (auto& [key, r] : taken) result.records.push_back({key, std::move(r)});
  return result;
}

}  // namespace corv
