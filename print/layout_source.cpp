/*
 * Turns the text of a layout source into stored layout bytes in two passes. SourceReader goes
 * through the text line by line, carrying the current section, picture and marker runs, and adds
 * faults to the caller's diagnostics. A field line is matched with the marker runs left by the
 * text line above it, so the order of lines matters. compileLayout then walks the collected lines
 * and has CodeWriter append their codes to one byte vector, noting section starts for the table.
 * That pass relies on the checks of the first, so compileLayoutSource stops between them when a
 * fault was added.
 */
#include "print/layout_source.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "print/layout_code.h"

namespace corv {

namespace {

// Runs of blanks, dots or asterisks at least this long get their own code; shorter ones
// are cheaper inside the literal text around them.
constexpr int kRunCodeMinimum = 4;
// Section table offsets are 16 bits.
constexpr size_t kMaxLayoutText = 0xFFFF;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// Unlike trim it keeps tabs, so a tab at the end of a text line still reaches textLine and is
// reported there. Dropping '\r' lets files with CRLF line ends read the same.
std::string_view trimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The whole string must be digits that fit an int: "12x", an empty string, a negative number and
// an overflowing one all give nothing.
std::optional<int> parseNumber(std::string_view s) {
  int value = 0;
  if (s.empty()) return std::nullopt;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || p != s.data() + s.size() || value < 0) return std::nullopt;
  return value;
}

// Bytes above 126 fail whether char is signed or not: they are either negative or too large. This
// keeps 0x7F, the end marker, out of literals and pictures.
bool printable(char c) {
  return c >= 32 && c <= 126;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// A run of field markers on a text line.
struct MarkerRun {
  int column;
  int width;
  bool amount;
};

// Holds the state of one source while it is read. Nothing is reset between calls, so each source
// needs a reader of its own.
class SourceReader {
 public:
  SourceReader(std::string_view file, Diagnostics& diagnostics) : diagnostics_(diagnostics) {
    source_.file = std::string(file);
    // Without a folder separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // name is kept. "data/layouts/X.lay" gives "X".
    std::string_view base = file.substr(std::min(file.size(), file.find_last_of("/\\") + 1));
    source_.name = std::string(base.substr(0, base.rfind('.')));
  }

  LayoutSource read(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
      // The last line may lack its '\n': npos is cut down to the text size. A final '\n' does not
      // produce an extra empty line.
      size_t end = std::min(text.find('\n', start), text.size());
      ++lineNumber_;
      readLine(text.substr(start, end - start));
      start = end + 1;
    }
    // The last text line has nothing after it to close it, so a missing field line is caught here.
    // The line number then moves one past the last line, where the faults of the whole layout are
    // reported.
    finishTextLine();
    ++lineNumber_;
    finishSection(true);
    if (source_.expectedLines >= 0 &&
        static_cast<int>(source_.lines.size()) != source_.expectedLines) {
      fault("the layout has " + std::to_string(source_.lines.size()) + " lines, \"lines:\" says " +
            std::to_string(source_.expectedLines));
    }
    return source_;
  }

 private:
  void fault(const std::string& message) {
    diagnostics_.push_back(source_.file + ":" + std::to_string(lineNumber_) + ": " + message);
  }

  void readLine(std::string_view raw) {
    std::string_view line = trimRight(raw);
    // Blank lines and '#' lines return before finishTextLine, so they may stand between a text
    // line and its field line. Any other line except a field line closes the open text line.
    if (line.empty() || line.front() == '#') return;
    if (line.front() == '|') {
      finishTextLine();
      textLine(line.substr(1));
      return;
    }
    if (line.front() == '=') {
      fieldLine(line.substr(1));
      return;
    }
    finishTextLine();
    std::vector<std::string_view> w = words(line);
    if (w[0] == "section") {
      sectionLine(w);
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
      header(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    } else {
      fault("not a text line (|), field line (=), section line or header: \"" + std::string(line) +
            "\"");
    }
  }

  // Headers take effect from where they stand: new marks apply to the text lines below, and a
  // picture holds, across sections too, until the next valid one. A rejected value leaves the
  // earlier setting in force.
  void header(std::string_view key, std::string_view value) {
    if (key == "marks") {
      std::vector<std::string_view> w = words(value);
      if (w.size() != 2 || w[0].size() != 1 || w[1].size() != 1 || w[0] == w[1] ||
          !printable(w[0][0]) || !printable(w[1][0])) {
        fault("\"marks:\" takes two different characters, the text and the amount marker");
        return;
      }
      source_.textMark = w[0][0];
      source_.amountMark = w[1][0];
    } else if (key == "picture") {
      if (checkPicture(value)) picture_ = std::string(value);
    } else if (key == "lines") {
      std::optional<int> n = parseNumber(value);
      if (!n) {
        fault("\"lines:\" takes the number of lines");
        return;
      }
      source_.expectedLines = *n;
    } else {
      fault("unknown header \"" + std::string(key) + "\"");
    }
  }

  bool checkPicture(std::string_view picture) {
    if (picture.empty() || static_cast<int>(picture.size()) > kMaxPictureLength) {
      fault("a picture has 1 to " + std::to_string(kMaxPictureLength) + " characters");
      return false;
    }
    if (!std::all_of(picture.begin(), picture.end(),
                     [](char c) { return printable(c) && c != ' '; })) {
      fault("a picture is printable characters without blanks");
      return false;
    }
    return true;
  }

  void sectionLine(const std::vector<std::string_view>& w) {
    std::optional<int> n = w.size() == 2 ? parseNumber(w[1]) : std::nullopt;
    if (!n) {
      fault("\"section N\" takes the section number");
      return;
    }
    // Sections must be numbered 1, 2, 3 without gaps, because the section table has no numbers,
    // only positions. After a wrong number the lines below still count to the current section.
    if (*n != section_ + 1) {
      fault("section " + std::to_string(*n) + " where section " + std::to_string(section_ + 1) +
            " comes next");
      return;
    }
    finishSection(false);
    section_ = *n;
    source_.sectionCount = section_ + 1;
    sectionLines_ = 0;
  }

  // Every section needs a line to end it; only a layout without any line may be empty.
  void finishSection(bool atEnd) {
    if (sectionLines_ == 0 && !(atEnd && section_ == 0)) {
      fault("section " + std::to_string(section_) + " has no lines");
    }
  }

  // Stores the line with its markers blanked and leaves the marker runs in runs_ for the field
  // line below. Column 0 is the character after the '|'. A line that is too long is reported but
  // still stored, so that its field line and the line count are checked as usual.
  void textLine(std::string_view text) {
    LayoutSourceLine line;
    line.sourceLine = lineNumber_;
    line.section = section_;
    if (static_cast<int>(text.size()) > kLayoutColumns) {
      fault("the line passes column " + std::to_string(kLayoutColumns) + " (it has " +
            std::to_string(text.size()) + " columns)");
    }
    std::string literal(text);
    runs_.clear();
    for (size_t c = 0; c < literal.size(); ++c) {
      char ch = literal[c];
      if (!printable(ch)) {
        fault("column " + std::to_string(c) + " is not a printable character (tabs are not)");
        // The blank keeps the columns to the right in place. It also splits a marker run it falls
        // into.
        literal[c] = ' ';
        continue;
      }
      if (ch != source_.textMark && ch != source_.amountMark) continue;
      bool amount = ch == source_.amountMark;
      // Only touching markers of the same kind join. With the default marks, "Tax ____##" gives a
      // text run at column 4 of width 4 and an amount run at column 8 of width 2; two text fields
      // need some other character between them.
      if (!runs_.empty() && runs_.back().amount == amount &&
          runs_.back().column + runs_.back().width == static_cast<int>(c)) {
        ++runs_.back().width;
      } else {
        runs_.push_back({static_cast<int>(c), 1, amount});
      }
      literal[c] = ' ';
    }
    // Trimming can leave the text shorter than the column of a field, which compileLayout has to
    // make up for.
    line.text = std::string(trimRight(literal));
    source_.lines.push_back(std::move(line));
    ++sectionLines_;
    fieldsPending_ = !runs_.empty();
    fieldsGiven_ = false;
    textLineOpen_ = true;
  }

  void finishTextLine() {
    if (textLineOpen_ && fieldsPending_ && !fieldsGiven_) {
      // The fault belongs to the text line, but reading has already moved on, so the line number
      // is set back for the message.
      int saved = lineNumber_;
      lineNumber_ = source_.lines.back().sourceLine;
      fault("the line has field markers but no field line (=) below it");
      lineNumber_ = saved;
    }
    textLineOpen_ = false;
  }

  void fieldLine(std::string_view list) {
    if (!textLineOpen_ || fieldsGiven_) {
      fault("a field line (=) belongs right below the text line whose markers it names");
      return;
    }
    // Set before the count is checked, so a wrong number of fields gives one fault and not a
    // second one about a missing field line.
    fieldsGiven_ = true;
    std::vector<std::string_view> items = words(list);
    if (items.size() != runs_.size()) {
      fault(std::to_string(items.size()) + " fields for " + std::to_string(runs_.size()) +
            " marker runs on the line above");
      return;
    }
    LayoutSourceLine& line = source_.lines.back();
    // Items and marker runs pair up by position, left to right. A field with a fault is left out
    // of the line.
    for (size_t i = 0; i < items.size(); ++i) {
      if (std::optional<LayoutField> f = field(items[i], runs_[i])) line.fields.push_back(*f);
    }
  }

  // Parses one item such as "@W100:PICTURE" and checks it against its marker run. It returns at
  // once where later checks would have nothing to work on; otherwise it goes on, to report several
  // faults of one field together.
  std::optional<LayoutField> field(std::string_view item, const MarkerRun& run) {
    const std::string quoted = "\"" + std::string(item) + "\"";
    LayoutField f;
    f.column = run.column;
    f.width = run.width;
    while (!item.empty() && (item.front() == '@' || item.front() == '^')) {
      (item.front() == '@' ? f.showZero : f.unmarked) = true;
      item.remove_prefix(1);
    }
    std::string_view picture;
    // Splits at the first colon, so a picture may itself contain colons. An empty picture after
    // the colon counts as none given.
    if (size_t colon = item.find(':'); colon != std::string_view::npos) {
      picture = item.substr(colon + 1);
      item = item.substr(0, colon);
    }
    std::optional<int> offset =
        item.size() >= 2 ? parseNumber(item.substr(1)) : std::optional<int>();
    const char letter = item.empty() ? 0 : item[0];
    const bool text = isStringVariable(static_cast<uint8_t>(letter));
    if (!offset || (!text && !isAmountVariable(static_cast<uint8_t>(letter)))) {
      fault("field " + quoted + " is not a letter and a number ([@^]LETTER NUMBER[:PICTURE])");
      return std::nullopt;
    }
    f.letter = letter;
    f.offset = *offset;
    std::optional<int> size = layoutBindingSize(letter);
    if (!size) {
      fault("field " + quoted + ": the letter " + std::string(1, letter) + " is not bound");
      return std::nullopt;
    }
    // Passes when both are text or both are amounts.
    if (text != !run.amount) {
      fault("field " + quoted + " is " + (text ? "text" : "an amount") + " but its markers are " +
            (run.amount ? "amount" : "text") + " markers");
      return std::nullopt;
    }
    bool ok = true;
    if (text) {
      if (f.showZero || !picture.empty()) {
        fault("field " + quoted + ": '@' and a picture belong to amounts");
        ok = false;
      }
      if (f.offset + f.width > *size) {
        fault("field " + quoted + " of " + std::to_string(f.width) + " characters runs past its " +
              std::to_string(*size) + "-character area");
        ok = false;
      }
    } else {
      if (f.unmarked) {
        fault("field " + quoted + ": '^' belongs to text");
        ok = false;
      }
      // Slots count from 0: with the 128 slots of 'W', 127 is the last one accepted.
      if (f.offset >= *size) {
        fault("field " + quoted + ": slot " + std::to_string(f.offset) + " is outside the " +
              std::to_string(*size) + " slots of its area");
        ok = false;
      }
      if (!picture.empty()) {
        // checkPicture comes first in the expression so that it runs, and reports, even when ok is
        // already false.
        ok = checkPicture(picture) && ok;
        f.picture = std::string(picture);
      } else if (picture_.empty()) {
        fault("field " + quoted + " comes before any \"picture:\"");
        return std::nullopt;
      } else {
        f.picture = picture_;
      }
      // The amount code stores no width, so the picture alone decides how many columns are taken.
      // A different number of markers would shift the rest of the line.
      if (static_cast<int>(f.picture.size()) != f.width) {
        fault("field " + quoted + " has " + std::to_string(f.width) + " markers for a picture of " +
              std::to_string(f.picture.size()) + " characters");
        ok = false;
      }
    }
    return ok ? std::optional<LayoutField>(f) : std::nullopt;
  }

  Diagnostics& diagnostics_;
  LayoutSource source_;
  int lineNumber_ = 0;
  int section_ = 0;
  int sectionLines_ = 0;
  // The picture of the last valid "picture:" header, used by amounts that name none.
  std::string picture_;
  // The marker runs of the latest text line, left to right and not overlapping.
  std::vector<MarkerRun> runs_;
  bool textLineOpen_ = false;
  bool fieldsPending_ = false;
  bool fieldsGiven_ = false;
};

// ---- Code generation --------------------------------------------------------------------

// A line has at most 74 columns, so one code holds any count, text or field of a line.
static_assert(kLayoutColumns <= kMaxOperand);

// Appends codes to a vector owned by the caller, which also writes to it directly, so bytes land
// in call order. It checks no ranges: counts and widths must be at most kMaxOperand.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}

  void counted(uint8_t code, int count) {
    // A count of 0 writes no code, so callers can pass empty gaps without testing for them. A
    // count of 12 is stored as byte 44.
    if (count == 0) return;
    out_.push_back(code);
    out_.push_back(static_cast<uint8_t>(count + kOperandBias));
  }

  void literal(std::string_view text) {
    if (text.empty()) return;
    counted(layout_code::kLiteral, static_cast<int>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
  }

  void picture(std::string_view picture) {
    counted(layout_code::kPicture, static_cast<int>(picture.size()));
    out_.insert(out_.end(), picture.begin(), picture.end());
  }

  // The operand of a reference: small values directly, larger ones with a shift first.
  int reference(int value) {
    // Values up to 94 fit one operand. 200 does not: it becomes a shift of 3 (3 x 64 = 192) and
    // the returned operand 8.
    if (value <= kMaxOperand) return value;
    counted(layout_code::kShift, value / kShiftUnit);
    return value % kShiftUnit;
  }

  void text(const LayoutField& f) {
    if (f.unmarked) out_.push_back(layout_code::kUnmarked);
    // Must run before the letter is written, since it may emit the '+' code, which applies to the
    // variable after it. Letter 'w' at offset 100 with width 10 gives '+' 33, 'w' 42 68.
    int offset = reference(f.offset);
    out_.push_back(static_cast<uint8_t>(f.letter));
    out_.push_back(static_cast<uint8_t>(f.width + kOperandBias));
    out_.push_back(static_cast<uint8_t>(offset + kOperandBias));
  }

  void amount(const LayoutField& f) {
    if (f.showZero) out_.push_back(layout_code::kShowZero);
    int index = reference(f.offset);
    out_.push_back(static_cast<uint8_t>(f.letter));
    out_.push_back(static_cast<uint8_t>(index + kOperandBias));
  }

  // Literal text between fields: long runs of blanks, dots and asterisks get their codes.
  void segment(std::string_view s) {
    // A gap of blanks alone gets the blanks code at any length, as even one blank is shorter that
    // way than as a literal. An empty segment also comes here and writes nothing.
    if (s.find_first_not_of(' ') == std::string_view::npos) {
      counted(layout_code::kBlanks, static_cast<int>(s.size()));
      return;
    }
    size_t literalStart = 0;
    size_t i = 0;
    while (i < s.size()) {
      size_t j = i;
      while (j < s.size() && s[j] == s[i]) ++j;
      const char c = s[i];
      // A run that does not qualify stays in the pending literal, which is flushed before the next
      // run code. "Name:  ....." becomes a 7-character literal, with its two blanks, and then 5
      // dots.
      if ((c == ' ' || c == '.' || c == '*') && static_cast<int>(j - i) >= kRunCodeMinimum) {
        literal(s.substr(literalStart, i - literalStart));
        const uint8_t code = c == ' '   ? layout_code::kBlanks
                             : c == '.' ? layout_code::kDots
                                        : layout_code::kStars;
        counted(code, static_cast<int>(j - i));
        literalStart = j;
      }
      i = j;
    }
    literal(s.substr(literalStart));
  }

 private:
  std::vector<uint8_t>& out_;
};

}  // namespace

LayoutSource readLayoutSource(std::string_view file, std::string_view text,
                              Diagnostics& diagnostics) {
  return SourceReader(file, diagnostics).read(text);
}

std::vector<uint8_t> compileLayout(const LayoutSource& source, Diagnostics& diagnostics) {
  std::vector<uint8_t> out;
  std::vector<size_t> sectionStarts;
  CodeWriter w(out);
  std::string picture;  // the picture in force in the section
  int section = 0;
  for (size_t i = 0; i < source.lines.size(); ++i) {
    const LayoutSourceLine& line = source.lines[i];
    // Lines arrive in section order and every section has one, so the k-th start recorded belongs
    // to section k. It must be taken before any code of the line is written. Section 0 starts at
    // byte 0 and gets no entry.
    if (line.section != section) {
      section = line.section;
      sectionStarts.push_back(out.size());
      picture.clear();
    }
    int column = 0;
    for (const LayoutField& f : line.fields) {
      // The start is capped because substr throws when it lies past the end of the trimmed text.
      // With text "Name" and a first field at column 10, the gap is "Name", padded by the resize
      // below to 10 columns. The fields must be in column order, or the padding length would be
      // negative.
      std::string_view before = std::string_view(line.text).substr(
          std::min<size_t>(column, line.text.size()), std::max(0, f.column - column));
      std::string gap(before);
      gap.resize(static_cast<size_t>(f.column - column), ' ');
      w.segment(gap);
      if (isAmountVariable(static_cast<uint8_t>(f.letter))) {
        if (f.picture != picture) {
          w.picture(f.picture);
          picture = f.picture;
        }
        w.amount(f);
      } else {
        w.text(f);
      }
      column = f.column + f.width;
    }
    // Text after the last field. Trailing blanks were trimmed, so a line ending in a field adds
    // nothing here.
    if (static_cast<int>(line.text.size()) > column)
      w.segment(std::string_view(line.text).substr(column));
    // The last section gets no section end code; the end marker closes it.
    const bool lastOfSection =
        i + 1 < source.lines.size() && source.lines[i + 1].section != line.section;
    if (lastOfSection) out.push_back(layout_code::kSectionEnd);
    out.push_back(layout_code::kLineEnd);
  }
  // The size is checked before the end marker is added, as only the line codes are addressed by
  // the table.
  if (out.size() > kMaxLayoutText) {
    diagnostics.push_back(source.file + ":1: the layout is " + std::to_string(out.size()) +
                          " bytes, more than its section table can address");
  }
  out.push_back(layout_code::kEndMarker);
  for (size_t start : sectionStarts) {
    // Low byte first: offset 300 is stored as 0x2C 0x01.
    out.push_back(static_cast<uint8_t>(start & 0xFF));
    out.push_back(static_cast<uint8_t>(start >> 8));
  }
  // The 0 word cannot be mistaken for an entry: section 0 has at least one line before section 1,
  // so every stored offset is at least 1.
  out.push_back(0);
  out.push_back(0);
  return out;
}

std::vector<uint8_t> compileLayoutSource(std::string_view file, std::string_view text,
                                         Diagnostics& diagnostics) {
  // The caller's list may already hold faults of other sources, so the size is compared with its
  // starting value rather than with 0.
  size_t before = diagnostics.size();
  LayoutSource source = readLayoutSource(file, text, diagnostics);
  if (diagnostics.size() != before) return {};
  return compileLayout(source, diagnostics);
}

}  // namespace corv
