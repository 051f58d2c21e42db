// The stored layouts: every print layout of the program, compiled at build time from
// data/layouts/NAME.lay by the layout compiler (tools/layoutc) and looked up by NAME, the
// source's file name without its extension ("form1040_page1", "schedule_a").
#pragma once

#include <span>
#include <string_view>

#include "print/layout.h"

namespace corv {

struct StoredLayout {
  std::string_view name;
  PrintLayout layout;
};

// All stored layouts, sorted by name.
std::span<const StoredLayout> storedLayouts();

// The stored layout of that name, or null when there is none.
const PrintLayout* storedLayout(std::string_view name);

}  // namespace corv
