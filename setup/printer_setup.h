// The printer setup screens (PRSU, PRSU2): port, paper handling, underline and bold on the
// first, the printer's control codes on the second, the printer type chosen from a list
// (F2) on both. They edit a copy of the printer settings in the screen record's string
// area; the options change, and TOPTN.DAT is written, only when a screen is left after a
// change. The selection of the current tax return is kept.
#pragma once

#include "setup/setup_env.h"
#include "setup/setup_screen.h"

namespace corv {

// Positions of the printer settings in the screen record's string area.
namespace prsu {
inline constexpr int kPort = 1;
inline constexpr int kPaperHandling = 2;
inline constexpr int kUnderline = 3;
inline constexpr int kBold = 4;
inline constexpr int kGraphicAvailable = 5;
inline constexpr int kPrinterBlock = 101;  // the printer block of the options, as a unit
inline constexpr int kPrinterName = 179, kPrinterNameWidth = 40;
// Notify codes of the fields that are validated.
inline constexpr int kNotifyControlCode = 2;
inline constexpr int kNotifyOneTwoThree = 3;
}  // namespace prsu

inline constexpr std::string_view kInvalidCommandSequence = "INVALID COMMAND SEQUENCE";
inline constexpr std::string_view kMustBeOneTwoThree = "MUST BE 1, 2 OR 3";
inline constexpr std::string_view kCustomPrinterName = "Custom Printer Setup";

// The handler of the PRSU and PRSU2 rows: on evEnter runs the screen until it is left.
// Answers kYes.
Answer printerSetup(SetupEnv& env, Event event);

// The setup events of the printer screens (setupev::*).
Answer printerSetupEvents(SetupEnv& env, SetupEvent event);

}  // namespace corv
