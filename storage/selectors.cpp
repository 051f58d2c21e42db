#include "storage/selectors.h"

#include <cstring>

#include "storage/key_index.h"
#include "storage/records.h"

namespace corv {

SelectorList collectSelectors(BlockFile& file, std::string_view formCode) {
  constexpr size_t kFormCodeSize = 5;
  SelectorList result;
  KeyEntry entry;
  entry.key = recordKey(formCode.substr(0, kFormCodeSize));
  const std::array<char, 6> form = entry.key;
  // A NUL in the selector position sorts before every selector: the search lands on the
  // form's first instance.
  entry.key[kFormCodeSize] = '\0';
  if (keySearch(file, entry) > 0) return result;
  do {
    if (std::memcmp(entry.key.data(), form.data(), kFormCodeSize) != 0) continue;
    if (result.letters.size() == kMaxSelectors) {
      result.tooMany = true;
      break;
    }
    result.letters.push_back(entry.key[kFormCodeSize]);
  } while (keyNext(file, entry) == 0);
  return result;
}

}  // namespace corv
