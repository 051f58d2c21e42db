// ImageBuilder: a return file assembled byte by byte from the format's definitions, without
// the engine's writer: a header, sub-record blocks carrying a given stream, free blocks.
// Tests use it to pin the format and to build damaged files.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tests/storage/storage_test_util.h"

namespace corv::testing {

class ImageBuilder {
 public:
  ImageBuilder() : bytes_(kBlockSize, 0) { put16(&bytes_[6], 2); }

  int blocks() const { return int(bytes_.size() / kBlockSize); }
  uint8_t* block(int n) { return blockAt(bytes_, n); }

  // Appends a zero block and returns its number; nextBlock follows.
  int addBlock() {
    bytes_.resize(bytes_.size() + kBlockSize, 0);
    put16(&bytes_[6], uint16_t(blocks() + 1));
    return blocks();
  }

  void setIndexNext(int n) { put16(&bytes_[0], uint16_t(n)); }
  void setFreeHead(int n) { put16(&bytes_[4], uint16_t(n)); }
  void setNextBlock(int n) { put16(&bytes_[6], uint16_t(n)); }

  // Appends an entry to index block n (1 = the header).
  void addEntry(int n, std::string_view key, int first) {
    uint8_t* b = block(n);
    int count = get16(b + 2);
    std::memcpy(b + 14 + 8 * count, key.data(), 6);
    put16(b + 14 + 8 * count + 6, uint16_t(first));
    put16(b + 2, uint16_t(count + 1));
  }

  // Writes a sub-record block: key, sequence, SrNext, up to 245 data bytes, 0xEE after.
  void subRecord(int n, std::string_view key, char sequence, int next,
                 const std::vector<uint8_t>& data) {
    uint8_t* b = block(n);
    std::memcpy(b, key.data(), 6);
    b[6] = uint8_t(sequence);
    put16(b + 7, uint16_t(next));
    std::memset(b + 9, 0xEE, 245);
    std::memcpy(b + 9, data.data(), std::min<size_t>(data.size(), 245));
  }

  // Lays a whole stream out as a new chain of blocks and indexes it in the header.
  // Returns the first block.
  int addRecord(std::string_view key, const std::vector<uint8_t>& stream, bool index = true) {
    size_t count = std::max<size_t>(1, (stream.size() + 244) / 245);
    int first = blocks() + 1;
    for (size_t k = 0; k < count; ++k) addBlock();
    for (size_t k = 0; k < count; ++k) {
      size_t from = k * 245;
      std::vector<uint8_t> part(stream.begin() + long(from),
                                stream.begin() + long(std::min(stream.size(), from + 245)));
      subRecord(first + int(k), key, char('0' + k), k + 1 < count ? first + int(k) + 1 : 0, part);
    }
    if (index) addEntry(1, key, first);
    return first;
  }

  // Seals every block with its CRC (free blocks too, unless told otherwise).
  std::vector<uint8_t> image(const std::vector<int>& unsealed = {}) {
    for (int n = 1; n <= blocks(); ++n) {
      if (std::find(unsealed.begin(), unsealed.end(), n) == unsealed.end()) sealBlock(block(n));
    }
    return bytes_;
  }

 private:
  std::vector<uint8_t> bytes_;
};

// Little-endian bytes of an Amount.
inline std::vector<uint8_t> le32(int32_t v) {
  uint32_t u = uint32_t(v);
  return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::vector<uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

}  // namespace corv::testing
