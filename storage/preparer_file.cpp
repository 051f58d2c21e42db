#include "storage/preparer_file.h"

#include <cstring>
#include <vector>

#include "storage/block.h"
#include "storage/file_error.h"
#include "storage/side_files.h"

namespace corv {
namespace {

constexpr size_t kSlotBytes = kPreparerSlots * 4;
static_assert(kSlotBytes + kPreparerStringSize == kPreparerEntrySize);

uint64_t entryOffset(int n) {
  return uint64_t(n - 1) * kPreparerEntrySize;
}

}  // namespace

void PreparerFile::openPreparerFile() {
  if (!file_.open(inDirectory(directory_, kPreparerFileName), OpenMode::kReadWrite)) {
    fatalFileError<FileError::kPreparerOpen>(kPreparerFileName);
  }
}

bool PreparerFile::GetPrp(int n) {
  entry.slots[preparer::kNumberSlot] = 0;
  if (n >= 1 && n <= kPreparerCount) {
    if (!file_.isOpen()) fatalFileError<FileError::kPreparerSeekRead>(-1);
    uint8_t bytes[kPreparerEntrySize];
    ssize_t got = file_.readAt(bytes, sizeof bytes, entryOffset(n));
    if (got != ssize_t(kPreparerEntrySize)) {
      fatalFileError<FileError::kPreparerRead>(static_cast<int>(got));
    }
    for (int s = 0; s < kPreparerSlots; ++s)
      entry.slots[s] = static_cast<Amount>(get32(bytes + 4 * s));
    std::memcpy(entry.strings.data(), bytes + kSlotBytes, kPreparerStringSize);
    // The area keeps its final NUL whatever the file holds there.
    entry.strings.back() = '\0';
  } else {
    n = 0;
  }
  if (n == 0 || entry.slots[preparer::kNumberSlot] == 0) ClearPrp();
  current = n;
  return entry.slots[preparer::kNumberSlot] == n;
}

void PreparerFile::PutPrp() {
  if (current < 1 || current > kPreparerCount || !file_.isOpen()) {
    fatalFileError<FileError::kPreparerSeekWrite>(-1);
  }
  // The whole file is rewritten through a temporary one: a failed or interrupted write
  // leaves every entry as it was.
  std::vector<uint8_t> bytes(kPreparerCount * kPreparerEntrySize);
  ssize_t got = file_.readAt(bytes.data(), bytes.size(), 0);
  if (got != ssize_t(bytes.size())) fatalFileError<FileError::kPreparerWrite>(-1);
  uint8_t* at = bytes.data() + entryOffset(current);
  for (int s = 0; s < kPreparerSlots; ++s) put32(at + 4 * s, static_cast<uint32_t>(entry.slots[s]));
  std::memcpy(at + kSlotBytes, entry.strings.data(), kPreparerStringSize);
  std::string path = inDirectory(directory_, kPreparerFileName);
  if (!writeFileAtomically(path, bytes).empty()) {
    fatalFileError<FileError::kPreparerWrite>(-1);
  }
  // The open descriptor still reads the replaced file; later reads must see the new one.
  if (!file_.open(path, OpenMode::kReadWrite)) {
    fatalFileError<FileError::kPreparerOpen>(kPreparerFileName);
  }
}

}  // namespace corv
