// Storage exercises shared by the fuzz targets and the mutation tests: each writes the
// given bytes as a side file or a return file into a directory and drives every entry point
// over it. Damage may end an exercise with a FatalError (a numbered storage error); any
// other outcome than a normal return or that error is a fault of the engine.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/form_record.h"
#include "platform/fatal_error.h"
#include "platform/files.h"
#include "storage/block_file.h"
#include "storage/key_index.h"
#include "storage/options_file.h"
#include "storage/preparer_file.h"
#include "storage/records.h"
#include "storage/selectors.h"

namespace corv::exercise {

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  File file;
  if (!file.open(path, OpenMode::kCreateOrTruncate)) return;
  file.write(data, size);
}

inline bool isStorageError(const FatalError& e) {
  return e.number() >= 1000 && e.number() <= 1312;
}

// Every key of the index in order (bounded: a sound index of the largest file holds fewer).
inline std::vector<std::array<char, 6>> allKeys(BlockFile& file) {
  std::vector<std::array<char, 6>> keys;
  KeyEntry entry;
  entry.key.fill('\0');
  if (keySearch(file, entry) > 0) return keys;
  do keys.push_back(entry.key);
  while (keys.size() < 5000 && keyNext(file, entry) == 0);
  return keys;
}

// The buffer that holds a key on screen: the taxpayer record for "0010", else the screen
// record.
inline FormRecord& bufferFor(RecordBuffers& buffers, const std::array<char, 6>& key) {
  return std::string_view(key.data(), 4) == "0010" ? buffers.taxpayer : buffers.screen;
}

// Reads every record; then rewrites, grows, shrinks and erases some and reads all again.
// Throws the first FatalError of the write phase; read errors of single records are caught
// (the program would end there, but the rest of the file is still worth exercising).
inline void exerciseReturnFile(const std::string& directory, const uint8_t* data, size_t size) {
  writeFile(inDirectory(directory, "FUZZ.T92"), data, size);
  BlockFile file{directory};
  if (file.openReturnFile("FUZZ", nullptr) != OpenStatus::kOpened) return;
  RecordBuffers buffers;
  auto readAll = [&] {
    std::vector<std::array<char, 6>> keys;
    try {
      keys = allKeys(file);
    } catch (const FatalError& e) {
      if (!isStorageError(e)) throw;
    }
    for (const auto& key : keys) {
      try {
        GetRec(file, bufferFor(buffers, key), std::string_view(key.data(), key.size()));
      } catch (const FatalError& e) {
        if (!isStorageError(e)) throw;
      }
    }
    collectSelectors(file, "W010");
    return keys;
  };
  std::vector<std::array<char, 6>> keys = readAll();

  int step = 0;
  for (const auto& key : keys) {
    if (++step > 6) break;
    FormRecord& r = bufferFor(buffers, key);
    bool found = false;
    try {
      found = GetRec(file, r, std::string_view(key.data(), key.size()));
    } catch (const FatalError& e) {
      if (!isStorageError(e)) throw;
      continue;
    }
    switch (step % 3) {
      case 0:
        EraRec(file, r);
        break;
      case 1:  // grow
        std::fill(r.strings.begin(), r.strings.end() - 1, 'g');
        r.slots[1] += 1;
        PutRec(file, r, true);
        break;
      default:  // shrink, or empty a new record
        std::fill(r.slots.begin(), r.slots.end(), 0);
        std::fill(r.strings.begin(), r.strings.end() - 1, ' ');
        r.slots[2] = found ? 2 : 0;
        PutRec(file, r, true);
        break;
    }
  }
  // Records written now get blocks that no other record or index block holds, so they must
  // read back as written whenever they can be read at all.
  std::vector<FormRecord> written;
  for (char letter : {'A', 'B', 'C'}) {
    std::string code = std::string("W010 ") + letter;
    GetRec(file, buffers.screen, code);
    buffers.screen.slots[letter - 'A'] = 100;
    buffers.screen.setText(71, std::string(300, letter), 300);
    PutRec(file, buffers.screen, true);
    written.push_back(buffers.screen);
  }
  readAll();
  for (const FormRecord& expected : written) {
    FormRecord back = expected;
    bool found;
    try {
      found = GetRec(file, back, std::string_view(expected.key.data(), expected.key.size()));
    } catch (const FatalError& e) {
      if (!isStorageError(e)) throw;
      continue;
    }
    if (found && (back.slots != expected.slots || back.strings != expected.strings)) {
      throw std::logic_error("a record written in this run reads back changed");
    }
  }
}

inline void exerciseOptions(const std::string& directory, const uint8_t* data, size_t size) {
  writeFile(inDirectory(directory, kOptionsFileName), data, size);
  Options options = loadOptions(directory);
  options.printerSetupMark = 0;
  saveOptions(options, directory);
  if (!(loadOptions(directory) == options)) throw std::logic_error("options did not round-trip");
}

inline void exercisePreparers(const std::string& directory, const uint8_t* data, size_t size) {
  writeFile(inDirectory(directory, kPreparerFileName), data, size);
  PreparerFile preparers{directory};
  preparers.openPreparerFile();
  for (int n = -1; n <= kPreparerCount + 1; ++n) preparers.GetPrp(n);
  for (int n = 1; n <= kPreparerCount; n += 7) {
    preparers.GetPrp(n);
    preparers.entry.slots[preparer::kNumberSlot] = n;
    preparers.entry.setText(preparer::kName, "FUZZ", preparer::kNameWidth);
    preparers.PutPrp();
    if (!preparers.GetPrp(n)) throw std::logic_error("preparer entry lost");
  }
}

}  // namespace corv::exercise
