#include "storage/return_file_store.h"

#include <cstring>

#include "storage/key_index.h"
#include "storage/records.h"

namespace corv {

int ReturnFileStore::getRec(FormRecord& r, std::string_view code) {
  return GetRec(file_, r, code) ? 1 : 0;
}

void ReturnFileStore::putRec(FormRecord& r, int force) {
  PutRec(file_, r, force != 0);
}

void ReturnFileStore::eraRec(FormRecord& r) {
  EraRec(file_, r);
}

std::vector<std::string> ReturnFileStore::keys(std::string_view prefix) {
  std::vector<std::string> out;
  if (prefix.size() > kKeySize) prefix = prefix.substr(0, kKeySize);
  KeyEntry entry;
  // NULs after the prefix sort before every key that starts with it.
  entry.key.fill('\0');
  std::memcpy(entry.key.data(), prefix.data(), prefix.size());
  if (keySearch(file_, entry) > 0) return out;
  do {
    std::string key(entry.key.data(), kKeySize);
    if (key.compare(0, prefix.size(), prefix) != 0) break;
    out.push_back(std::move(key));
  } while (keyNext(file_, entry) == 0);
  return out;
}

}  // namespace corv
