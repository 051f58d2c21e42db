// Return check and salvage: whether a return file is sound, and what can be read back from
// one that is not. A sound file passes every check the engine makes when it reads (the
// header, the index chain in strict key order, every record as GetRec reads it, a free list
// that stays inside the file and holds no live block) and has no leaked blocks: blocks that
// neither a record, the index nor the free list holds, which is the only trace an
// interrupted write leaves. Salvage reads the raw bytes of a damaged file, keeping every
// record whose chain is whole, preferring the chain the index names.
#pragma once

#include <string>
#include <vector>

#include "model/form_record.h"
#include "storage/block_file.h"

namespace corv {

struct CheckReport {
  std::vector<std::string> problems;  // failed checks, each a sentence
  std::vector<BlockNumber> leaked;    // ascending
  int records = 0;                    // records read back whole
  bool sound() const { return problems.empty() && leaked.empty(); }
};

// The buffer a record of this key is read into: the taxpayer record has its own size.
FormRecord recordBufferFor(const std::string& key);

// Checks the open file; reads only (the index cursor and work buffers are used).
CheckReport checkBlockFile(BlockFile& file);

struct SalvagedRecord {
  std::string key;
  FormRecord record;
};
struct Salvage {
  std::vector<SalvagedRecord> records;  // in key order
  std::vector<std::string> notes;       // what could not be read, and choices made
};

// Every readable record of a file's raw bytes.
Salvage salvageRecords(const std::vector<uint8_t>& image);

}  // namespace corv
