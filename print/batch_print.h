// The batch print command: corv92 print NAME WHAT --output FILE [--printer TYPE]
// [--png PREFIX]. It runs
// the same print run as the Print menu over the return NAME of the working directory,
// writing to FILE (created or emptied). WHAT is full, proof, irs or graphic (the Print
// menu's commands) or form:SCREEN (the print group of that screen, as F4 prints it).
// TYPE picks a printer type of the printer setup, by its number in the list (1-14) or by
// a part of its name ("LaserJet"); without it the options file's printer is used. PREFIX
// asks for a picture of each graphic page, PREFIX-1.png and on (the printer stream as a
// LaserJet, DeskJet or Epson-class printer would print it).
//
// The caution question is written to standard error and taken as answered yes. Anything
// that stops the run (no such return, a pending calculation, nothing to print, a file
// that cannot be written) is an error: a clear message and a non-zero status.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

struct BatchPrintSetup {
  std::string directory = "";  // where the return and the side files are ("" = current)
  // The print group the screen catalogue names for a screen code, null for a screen
  // without one; empty, or null for an unknown code: SCREEN is taken as a group name.
  std::function<const char*(std::string_view screen)> groupOfScreen = {};
  std::FILE* messages = stderr;  // where the caution question is written
};

// args: the words after "print". 0 when the printout was written; otherwise 1 (2 for a
// command line that cannot be read) with the reason in error.
int batchPrint(const std::vector<std::string>& args, const BatchPrintSetup& setup,
               std::string& error);

}  // namespace corv
