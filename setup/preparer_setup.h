// The preparer setup (PREP): edits the entries of TPREP.DAT one number at a time. The user
// types a preparer number (1-20), the entry is read and shown, and its fields are edited;
// F2 stores the entry and asks for another number, F3 erases it after a "YES", and the
// keys that leave a screen store it and leave. An entry is written only when it changed
// (or is erased). Running the screen ends the selection of the current tax return.
#pragma once

#include "forms/taxpayer.h"  // the message the taxpayer screen shows too
#include "setup/setup_env.h"

namespace corv {

inline constexpr std::string_view kErasePreparerPrompt = "ERASE PREPARER";

// The handler of the PREP row: on evEnter runs the screen until it is left. Answers kYes.
Answer preparerSetup(SetupEnv& env, Event event);

}  // namespace corv
