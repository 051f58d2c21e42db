// The commands behind the menu's items: going to a screen by name, the file commands, the
// print commands with their guards, another instance, erase, and the Go menu's queued keys.
#pragma once

#include "console/menu.h"
#include "core/program.h"

namespace corv {

// Non-zero: the calling screen must be left.
int runMenuCommand(Program& p, const MenuItem& item);

inline constexpr const char* kNoFormToPrint = "THIS SCREEN HAS NO FORM TO PRINT";
inline constexpr const char* kMustSelectToPrint = "MUST SELECT A TAX RETURN IN ORDER TO PRINT";
inline constexpr const char* kOnlyOneInstance = "THERE MAY BE ONLY ONE INSTANCE OF THIS FORM";

}  // namespace corv
