// libFuzzer target: arbitrary bytes as a return file, driven through every entry point.
// The first input byte chooses whether every whole block gets a valid CRC first (odd) or
// the bytes are taken as they are (even): random changes rarely keep a CRC right, and the
// structure behind the CRCs is what needs the exercise.
// A numbered storage error is an accepted end; anything else escaping, a crash or a hang is
// a fault.
#include <cstdlib>
#include <vector>

#include "storage/crc16.h"
#include "tests/fuzz/fuzz_dir.h"
#include "tests/fuzz/storage_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> bytes(data + 1, data + size);
  if (data[0] & 1) {
    for (size_t at = 0; at + corv::kBlockSize <= bytes.size(); at += corv::kBlockSize) {
      corv::put16(&bytes[at + corv::kBlockPayload],
                  corv::crc16Arc(&bytes[at], corv::kBlockPayload));
    }
  }
  try {
    corv::exercise::exerciseReturnFile(corv::exercise::fuzzDirectory(), bytes.data(), bytes.size());
  } catch (const corv::FatalError& e) {
    if (!corv::exercise::isStorageError(e)) std::abort();
  }
  return 0;
}
