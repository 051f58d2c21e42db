#include "model/conversions.h"

#include <array>
#include <cassert>

namespace corv {

namespace {

// Puts ch just before the first non-space character to the right of position i (which has
// been blanked), or at i itself when nothing is printed to its right.
void floatRight(std::string& text, size_t i, char ch) {
  size_t next = text.find_first_not_of(' ', i + 1);
  text[next == std::string::npos ? i : next - 1] = ch;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr std::array<int, 12> kMonthLength = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int monthLength(int month, int year) {
  return month == 2 && year % 4 == 0 ? 29 : kMonthLength[month - 1];
}

// A part of a date: a number of 0 decimals with at least one digit.
bool datePart(std::string_view text, int& value) {
  ParsedAmount p = parseAmount(text, 0);
  value = p.value;
  return p.ok() && p.digits > 0;
}

}  // namespace

PictureText formatPicture(std::string_view picture, int64_t amount) {
  PictureText out{std::string(picture), false};
  std::string& text = out.text;
  const bool negative = amount < 0;
  uint64_t m = negative ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
  bool digitPassed = false;
  bool parenthesis = false;
  for (size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    switch (c) {
      case '0':
      case '#':
        if (c == '0' || m != 0) {
          text[i] = static_cast<char>('0' + m % 10);
          m /= 10;
        } else {
          text[i] = ' ';
        }
        digitPassed = true;
        break;
      case ',':
        if (m == 0) text[i] = ' ';
        break;
      case '$':
        text[i] = ' ';
        floatRight(text, i, '$');
        break;
      case '-':
      case ')':
      case '>': {
        text[i] = ' ';
        if (!negative) break;
        const char sign = c == '-' ? '-' : ')';
        if (sign == ')') parenthesis = true;
        if (digitPassed) {
          floatRight(text, i, sign);
        } else {
          text[i] = sign;
        }
        break;
      }
      default:
        break;
    }
  }
  out.overflow = m != 0;
  if (parenthesis) {
    size_t first = text.find_first_not_of(' ');
    if (first != std::string::npos && first > 0) text[first - 1] = '(';
  }
  return out;
}

ParsedAmount parseAmount(std::string_view text, int decimals) {
  assert(decimals >= 0 && decimals <= 9);
  ParsedAmount out;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  const bool leadingMinus = i < n && text[i] == '-';
  if (leadingMinus) ++i;

  // The value is kept in 64 bits: scaled by the decimals it may pass 32 bits long before
  // it passes the digit limit. Digits past the limit are only counted.
  int64_t value = 0;
  int fraction = 0;
  bool point = false;
  bool twoPoints = false;
  int extraDigit = -1;
  for (; i < n && (isDigit(text[i]) || text[i] == '.' || text[i] == ','); ++i) {
    const char c = text[i];
    if (c == ',') continue;
    if (c == '.') {
      if (point) twoPoints = true;
      point = true;
      continue;
    }
    if (point && fraction >= decimals) {
      if (extraDigit < 0) extraDigit = c - '0';
      continue;
    }
    ++out.digits;
    if (out.digits <= kMaxAmountDigits) value = value * 10 + (c - '0');
    if (point) ++fraction;
  }
  for (; fraction < decimals; ++fraction) value *= 10;
  if (extraDigit >= 5) ++value;

  const bool trailingMinus = i < n && text[i] == '-';
  if (trailingMinus) ++i;
  while (i < n && text[i] == ' ') ++i;

  if (twoPoints || i < n || (leadingMinus && trailingMinus) || out.digits > kMaxAmountDigits) {
    out.error = kInvalidNumericValue;
    return out;
  }
  if (value > kMaxAmountMagnitude) {
    out.error = kNumberTooLong;
    return out;
  }
  out.value = static_cast<Amount>(leadingMinus || trailingMinus ? -value : value);
  return out;
}

bool checkDate(std::string& output, std::string_view input, bool textAllowed) {
  std::string chars;
  for (char c : input) {
    if (c != ' ' && chars.size() < 8) chars += c;
  }

  if (chars.find('/') == std::string::npos) {
    ParsedAmount number = parseAmount(chars, 0);
    if (!number.ok() || number.digits == 0) return textAllowed;
    if (textAllowed && (number.value < 10000 || number.value > 999999)) return true;
    // Digits that do not fit MMDDYY, or a sign, are no date.
    if (number.value < 0) return false;
    PictureText digits = formatPicture(kDatePicture, number.value);
    if (digits.overflow) return false;
    chars = digits.text;
  } else if (textAllowed && chars.find_first_not_of("0123456789/") != std::string::npos) {
    return true;  // text such as "N/A"
  }

  const size_t first = chars.find('/');
  const size_t second = chars.find('/', first + 1);
  if (second == std::string::npos) return false;
  int month = 0, day = 0, year = 0;
  std::string_view all(chars);
  if (!datePart(all.substr(0, first), month) ||
      !datePart(all.substr(first + 1, second - first - 1), day) ||
      !datePart(all.substr(second + 1), year)) {
    return false;
  }
  if (year < 0 || year > 99 || month < 1 || month > 12) return false;
  if (day < 1 || day > monthLength(month, year)) return false;
  output = formatPicture(kDatePicture, month * 10000 + day * 100 + year).text;
  return true;
}

}  // namespace corv
