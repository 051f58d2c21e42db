// The manual file CORV92.MAN: the text the program ships, written into the working
// directory by `corv92 --init` as the viewer and the printout read it (first line: the
// number of text lines that follow).
#pragma once

#include <string>
#include <string_view>

namespace corv {

inline constexpr const char* kManualFileName = "CORV92.MAN";

// The manual as it is written: the line count, then the lines.
std::string manualFileText();
// Writes CORV92.MAN into directory unless it exists. Returns an error text, empty on
// success (and when the file was already there).
std::string writeDefaultManual(const std::string& directory = "");
// Writes the shipped manual over CORV92.MAN, keeping the file that was there beside it as
// CORV92.MAN.damaged (as replaceDefaultSideFile does for the other side files). Returns an
// error text, empty on success.
std::string replaceDefaultManual(const std::string& directory = "");

}  // namespace corv
