// Helpers for the storage tests: a temporary directory, whole-file reads and writes, blocks
// built by hand with their CRC, and a matcher for the numbered storage errors.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fatal_error.h"
#include "storage/block.h"
#include "storage/crc16.h"
#include "tests/harness/temp_dir.h"

namespace corv::testing {

using harness::TempDir;

inline std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Stores the CRC of bytes 0-253 at 254-255.
inline void sealBlock(uint8_t* block) {
  put16(block + kBlockPayload, crc16Arc(block, kBlockPayload));
}

// Block n (1-based) of a file image.
inline uint8_t* blockAt(std::vector<uint8_t>& image, int n) {
  return &image[size_t(n - 1) * kBlockSize];
}

// Runs body and returns the number of the FatalError it threw, or -1 when it returned.
template <typename F>
int fatalNumber(F&& body) {
  try {
    body();
  } catch (const FatalError& e) {
    return e.number();
  }
  return -1;
}

}  // namespace corv::testing
