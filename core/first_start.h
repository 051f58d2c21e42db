// The first start in a folder without side files. An installed corv92 finds the defaults
// its installation provides (share/corv92 beside its bin/ folder) and offers to create the
// missing side files from them in the working folder, so a new user's first start goes on
// to the sign-on screen instead of ending with a missing options file.
#pragma once

#include <string>

namespace corv {

struct Program;

// The installation's defaults folder, "../share/corv92" from the folder of programPath,
// when it holds both TOPTN.DAT and TPREP.DAT; "" otherwise (a program run from its build
// tree has none).
std::string installedDefaultsFor(const std::string& programPath);
// The same for the running program (found through /proc/self/exe).
std::string installedDefaults();

// At start-up, before the side files are read: when p.installedDefaults is set and the
// working folder lacks TOPTN.DAT or TPREP.DAT, asks once whether to create them. Yes copies
// every missing side file (the manual too) from the defaults, never overwriting one; No (or
// ESC) leaves the folder as it is, and the missing file then ends the start-up as always.
void offerInstalledDefaults(Program& p);

}  // namespace corv
