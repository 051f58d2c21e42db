// Selectors: the instances of a form that may occur more than once are records whose keys
// differ only in the sixth character. collectSelectors lists the selectors stored for a
// form code, in key order, from the key index (it uses the index cursor).
#pragma once

#include <string>
#include <string_view>

#include "storage/block_file.h"

namespace corv {

inline constexpr int kMaxSelectors = 26;

struct SelectorList {
  std::string letters;   // at most kMaxSelectors, ascending
  bool tooMany = false;  // a 27th instance was met: "TOO MANY SELECTORS"
};

// formCode: the form's code as the screen carries it; shorter than five characters it is
// compared padded with blanks ("W010" finds "W010 A").
SelectorList collectSelectors(BlockFile& file, std::string_view formCode);

}  // namespace corv
