// libFuzzer target: arbitrary bytes as TPREP.DAT, every entry read and some rewritten.
// A numbered storage error is an accepted end; anything else escaping, a crash or a hang is
// a fault.
#include <cstdlib>

#include "tests/fuzz/fuzz_dir.h"
#include "tests/fuzz/storage_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    corv::exercise::exercisePreparers(corv::exercise::fuzzDirectory(), data, size);
  } catch (const corv::FatalError& e) {
    if (!corv::exercise::isStorageError(e)) std::abort();
  }
  return 0;
}
