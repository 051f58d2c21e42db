// ReturnFileStore: the records of an open tax return file, as the screens, the handlers
// and printing load and store them.
#pragma once

#include "storage/block_file.h"
#include "storage/record_store.h"

namespace corv {

class ReturnFileStore : public RecordStore {
 public:
  // REQUIRES: file stays open while the store is used.
  explicit ReturnFileStore(BlockFile& file) : file_(file) {}

  int getRec(FormRecord& r, std::string_view code) override;
  void putRec(FormRecord& r, int force) override;
  void eraRec(FormRecord& r) override;
  std::vector<std::string> keys(std::string_view prefix) override;

  BlockFile& file() { return file_; }

 private:
  BlockFile& file_;
};

}  // namespace corv
