// The number and date conversions the whole program shares: formatPicture turns an amount
// into text through a picture ("###,###,##0-" for whole amounts, "00/00/00" for dates, the
// pictures of the print layouts); parseAmount turns typed text into a scaled Amount;
// checkDate validates and normalises a date entry. All of them are pure: errors come back
// as the message texts the user sees, nothing is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/form_record.h"

namespace corv {

// Pictures of the field types. A decimal field of type t uses kDecimalPicture cut after
// t - 10 zeros behind the point, with the sign column appended.
inline constexpr std::string_view kWholePicture = "###,###,##0-";
inline constexpr std::string_view kDecimalPicture = "###,###,###.000000000-";
inline constexpr std::string_view kDatePicture = "00/00/00";

// Messages of number and date validation.
inline constexpr std::string_view kInvalidNumericValue = "INVALID NUMERIC VALUE";
inline constexpr std::string_view kNumberTooLong = "NUMBER TOO LONG";
inline constexpr std::string_view kInvalidDate = "INVALID DATE";

// At most this many digits are taken from a typed number.
inline constexpr int kMaxAmountDigits = 9;
// The largest magnitude an entered amount may have: an Amount is 32 bits, and keeping the
// range symmetric means negating an entered amount can never overflow.
inline constexpr int64_t kMaxAmountMagnitude = INT32_MAX;

struct PictureText {
  std::string text;       // as long as the picture
  bool overflow = false;  // the amount had more digits than the picture has places
};

// Picture characters, taken from the right: "0" a digit; "#" a digit, a space once the
// remaining amount is 0; "," a comma, a space once the remaining amount is 0; "$" a dollar
// sign floating to just before the first non-space character on its right; "-" the minus
// sign and ")" or ">" a closing parenthesis for a negative amount (nothing otherwise):
// after the digits they stay in place, before the digits they float right to the first
// printed character, and a parenthesis gets its "(" on the space before the first printed
// character of the result. Any other character is copied.
PictureText formatPicture(std::string_view picture, int64_t amount);

struct ParsedAmount {
  Amount value = 0;        // the scaled amount; 0 when the text was refused
  std::string_view error;  // empty, kInvalidNumericValue or kNumberTooLong
  int digits = 0;          // digits taken into the value (extra decimals not counted)
  bool ok() const { return error.empty(); }
};

// Reads a number with up to `decimals` decimals into an amount scaled by 10^decimals.
// Leading blanks, a leading or a trailing minus, commas anywhere among the digits and
// trailing blanks are allowed; decimals beyond the field's are rounded half away from zero.
// Two points, any other character, two minus signs or more than 9 digits make the text
// malformed (kInvalidNumericValue); a scaled magnitude above kMaxAmountMagnitude is
// kNumberTooLong. Text without any digit reads as 0.
// REQUIRES: 0 <= decimals <= 9.
ParsedAmount parseAmount(std::string_view text, int decimals);

// Checks a date entry (of the first 8 non-blank characters of input): "M/D/YY" with one or
// two digits each, or the digits alone (123192 for 12/31/92). A valid date is written to
// output as "MM/DD/YY". With textAllowed, an entry that is not a number, a number outside
// 10000-999999, or text with characters other than digits and "/" (such as "N/A") is
// accepted as typed, and output is left unchanged. February has 29 days in the years
// divisible by 4, year 00 included. Returns whether the entry is accepted.
bool checkDate(std::string& output, std::string_view input, bool textAllowed);

}  // namespace corv
