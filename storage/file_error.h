// The fatal numbered storage errors (1000-1312). fatalFileError formats the numbered message
// printf-style, prefixes it with "File I/O error " and throws it as a FatalError carrying
// the number and the five-line explanation; whoever catches it shows both, closes the files
// and ends the program. The storage engine itself never draws and never exits.
#pragma once

#include <array>
#include <string_view>

#include "platform/fatal_error.h"

namespace corv {

inline constexpr std::array<std::string_view, 5> kFileErrorExplanation = {
    "In order to prevent incorrect results, data is thoroughly verified with",
    "checksums and other consistency tests.  File I/O has failed one of these",
    "checks.  This can be caused by power loss and other hardware failures.",
    "Even though some tax returns may still be accessible, it is recommended",
    "that any new returns be entered on a fresh installation of the program."};

// format begins with the error's four-digit number ("1212: CRC error in record %d ...").
[[noreturn]] void fatalFileError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace corv
