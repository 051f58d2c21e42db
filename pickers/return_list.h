// The tax return list: the window in which the user picks a return file from the working
// directory or types the name of an existing or new one. Opening (and creating) the chosen
// return is the caller's: the list stays open until the caller reports a return selected.
#pragma once

#include <functional>
#include <string>

#include "console/console.h"

namespace corv {

inline constexpr const char* kBadReturnName = "DO NOT INCLUDE PATH, EXTENSION OR SPACES";
inline constexpr const char* kTooManyReturns = "Too many tax return files, not all displayed";
inline constexpr const char* kNoReturnsOnFile = "*** No Tax Returns on File ***";

// Checks a typed name; shows kBadReturnName and answers false when it is not a valid
// return name.
bool checkReturnNameShown(Console& con, const std::string& name);

// Runs the list. open(name) tries to open (or create) the named return and answers whether
// it is now selected. Returns true when a return was selected, false after ESC.
bool runReturnList(Console& con, const std::string& directory,
                   const std::function<bool(const std::string& name)>& open);

}  // namespace corv
