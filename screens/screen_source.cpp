/*
 * Compiles the text source of a screen into a packed definition and a field table of five bytes
 * per field. SourceReader sorts the lines into headers, field entries and picture rows, then turns
 * the rows into text and markers and pairs the markers with the fields. SourceChecker holds the
 * result against the catalogue row, the descriptor's limits and the record's storage.
 * packScreenText then looks for the cheapest encoding of the text. Faults are collected as
 * diagnostics, and compileScreenSource goes on to the next stage only while none have been added.
 */
#include "screens/screen_source.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "model/record_codes.h"
#include "model/record_geometry.h"

namespace corv {

namespace {

constexpr int kColumns = 80;
constexpr int kHeadingRow = 1;          // beside the version text, left of the indicators
constexpr int kHeadingLastColumn = 67;  // the record indicators start at column 68
constexpr int kFirstFieldRow = 3;
constexpr int kLastFieldRow = 22;

// Limits of the descriptor's bit fields.
constexpr int kMaxDescriptorColumn = 127;
constexpr int kMaxDescriptorRow = 31;
constexpr int kMaxNotify = 15;
constexpr int kMaxSlot = 1023;
constexpr int kMaxType = 31;
constexpr int kMaxWidth = 127;

// Widest whole and decimal fields: the pictures "###,###,##0-" and "###,###,###." followed
// by the decimals and "-", less the sign column.
constexpr int kWholePictureDigits = 11;
// The twelve include the point but not the decimals, which checkTypeWidth adds: type 12, with two
// decimals, may be 14 wide.
constexpr int kDecimalPictureDigits = 12;

constexpr int kDateWidth = 8;
constexpr std::string_view kSelectorGroups = "WCEF4ST";
constexpr int kSelectorPosition = 1;

// Packed text codes.
constexpr int kEndCode = 127;
// The extended codes share one range without overlap: 128-207 for columns 0-79, 208-230 for rows
// 0-22, and from 233 up for runs of two or more dots. A wider screen or more rows would run into
// the next group.
constexpr int kColumnCode = 128;
constexpr int kRowCode = 208;
constexpr int kDotCode = 231;  // + number of dots
// 231 + 24 is 255, the highest code whose first seven bits stay below 32. One more dot would make
// those bits 32, which is a blank.
constexpr int kMaxDots = 24;
constexpr int kCharBits = 7;
constexpr int kExtendedBits = 9;

// Decides where a field's value lives: these types use a numbered slot, all others a position in
// the string area.
bool isNumericType(int type) {
  return type == 1 || (type >= 10 && type <= 19);
}
int decimalsOf(int type) {
  return type >= 11 && type <= 19 ? type - 10 : 0;
}

std::string blankRow() {
  return std::string(kColumns, ' ');
}

// The result is a view into s, so it is valid only as long as the caller's text.
std::string_view trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Six characters at most keep the value well inside an int. The whole text must be digits, but out
// may already be changed when this returns false: "12x" leaves 12 in it.
bool parseNumber(std::string_view s, int& out) {
  if (s.empty() || s.size() > 6) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

// A '#' at the start of a word ends the list, so a remark may follow the last word; inside a word
// it is an ordinary character. The words are views into s.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size() || s[i] == '#') break;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// A run of marker characters in the picture: one field's place.
struct Marker {
  int line;
  int row;
  int column;
  int length;
  bool input;
};

// A picture row kept back until every line is read, because the "marks:" line that tells markers
// from text may come after it.
struct PictureLine {
  int line;
  int row;
  std::string text;
};

// Works in two phases: readLine stores headers and fields at once but only collects picture rows;
// once the markers are known, readPictureLine and placeFields finish the job. After most faults
// reading goes on, so that one run reports as much as possible.
class SourceReader {
 public:
  SourceReader(std::string_view file, Diagnostics& diagnostics) : diagnostics_(diagnostics) {
    source_.file = std::string(file);
    // Rows the source leaves out stay blank, and every row is 80 characters wide, which lets later
    // code index columns directly.
    for (auto& r : source_.picture) r = blankRow();
  }

  ScreenSource read(std::string_view text) {
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++lineNumber;
      // Text ending in a newline yields one more, empty, piece: "a\n" is cut at 0 and again at 2.
      // That piece is no line of the source and is passed over.
      if (!(end == text.size() && line.empty())) readLine(lineNumber, line);
      start = end + 1;
    }
    if (source_.nameLine == 0) fault(1, "no \"screen:\" line naming the screen");
    if (source_.recordLine == 0) fault(1, "no \"record:\" line giving the record code");
    // With equal markers no run could be told to be input or display, so the picture is not read
    // at all and no follow-on faults appear.
    if (source_.inputMark == source_.displayMark) {
      fault(marksLine_, "the input and display markers must differ");
      return source_;
    }
    for (const PictureLine& p : pictureLines_) readPictureLine(p);
    placeFields();
    return source_;
  }

 private:
  void fault(int line, const std::string& message) {
    diagnostics_.push_back(source_.file + ":" + std::to_string(line) + ": " + message);
  }

  void readLine(int number, std::string_view line) {
    std::string_view t = trimmed(line);
    if (t.empty() || t[0] == '#') return;
    // Searched in the untrimmed line, since the text after the bar starts at column 0 and its
    // blanks count. The one or two digits must open the line; a blank before them rules out a
    // picture row.
    size_t bar = line.find('|');
    if (bar != std::string_view::npos && bar >= 1 && bar <= 2 &&
        std::all_of(line.begin(), line.begin() + bar,
                    [](char c) { return c >= '0' && c <= '9'; })) {
      int row = 0;
      parseNumber(line.substr(0, bar), row);
      pictureLines_.push_back({number, row, std::string(line.substr(bar + 1))});
      return;
    }
    // Must come before the search for a colon, or a field entry with a colon in its closing remark
    // would be taken for a header.
    if (t.substr(0, 6) == "field " || t.substr(0, 6) == "field\t") {
      readField(number, t);
      return;
    }
    size_t colon = t.find(':');
    if (colon != std::string_view::npos) {
      readHeader(number, trimmed(t.substr(0, colon)), trimmed(t.substr(colon + 1)));
      return;
    }
    fault(number, "not a header, a picture row (\"NN|text\") or a field entry (\"field N ...\")");
  }

  void readHeader(int number, std::string_view key, std::string_view value) {
    // The stored line number doubles as the "seen" flag, 0 meaning not yet. On a repeated header
    // the first value stands and the second only gives a fault.
    auto once = [&](int& line) {
      if (line != 0) {
        fault(number, "second \"" + std::string(key) + ":\" line (first on line " +
                          std::to_string(line) + ")");
        return false;
      }
      line = number;
      return true;
    };
    if (key == "screen") {
      if (once(source_.nameLine)) source_.name = std::string(value);
    } else if (key == "record") {
      if (!once(source_.recordLine)) return;
      if (value.size() > 6) fault(number, "a record code has at most 6 characters");
      source_.record = std::string(value);
    } else if (key == "marks") {
      if (!once(marksLine_)) return;
      std::vector<std::string_view> w = words(value);
      // A dot is refused because it belongs to the picture text, where walkText gives runs of dots
      // a code of their own.
      if (w.size() != 2 || w[0].size() != 1 || w[1].size() != 1 || w[0][0] == '.' ||
          w[1][0] == '.') {
        fault(number, "\"marks:\" takes two characters: the input marker and the display marker");
        return;
      }
      source_.inputMark = w[0][0];
      source_.displayMark = w[1][0];
    } else if (key == "fixed") {
      if (!once(source_.fixedLine)) return;
      if (!parseNumber(value, source_.fixedFields)) fault(number, "\"fixed:\" takes a number");
    } else {
      fault(number, "unknown header \"" + std::string(key) + ":\"");
    }
  }

  void readField(int number, std::string_view text) {
    std::vector<std::string_view> w = words(text);
    SourceField f;
    f.line = number;
    if (w.size() < 2 || !parseNumber(w[1], f.number)) {
      fault(number, "a field entry begins \"field N\"");
      return;
    }
    // Counted from the entries stored so far, not from the last number, so a gap is reported at
    // each later entry: 1, 3, 4 gives a fault for 3 and another for 4.
    int expected = static_cast<int>(source_.fields.size()) + 1;
    if (f.number != expected) {
      fault(number, "field " + std::to_string(f.number) + " where field " +
                        std::to_string(expected) + " was expected: number the fields 1, 2, 3 ...");
    }
    std::string label = "field " + std::to_string(f.number) + ": ";
    bool hasSlot = false, hasPosition = false;
    for (size_t i = 2; i < w.size(); ++i) {
      std::string_view word = w[i];
      // The words without a value are handled before the test for a missing value; otherwise
      // "input" at the end of an entry would be a fault.
      if (word == "input") {
        f.input = true;
        continue;
      }
      if (word == "upper") {
        f.upper = true;
        continue;
      }
      if (i + 1 >= w.size()) {
        fault(number, label + "\"" + std::string(word) + "\" without a value");
        break;
      }
      // The next word is taken as the value before the word itself is known, so an unknown word is
      // skipped together with its value.
      std::string_view value = w[++i];
      if (word == "at") {
        size_t comma = value.find(',');
        if (comma == std::string_view::npos || !parseNumber(value.substr(0, comma), f.column) ||
            !parseNumber(value.substr(comma + 1), f.row)) {
          fault(number, label + "\"at\" takes COLUMN,ROW");
        }
        // Set even when the numbers could not be read. Otherwise placeFields would give this field
        // a marker meant for a later one and shift all that follow.
        f.placed = true;
        continue;
      }
      int* target = nullptr;
      if (word == "slot") {
        target = &f.slot;
        hasSlot = true;
      } else if (word == "pos") {
        // Slot and string position share one member, and the field's type tells which is meant.
        // The two flags are what remains to show which word was written.
        target = &f.slot;
        hasPosition = true;
      } else if (word == "type") {
        target = &f.type;
      } else if (word == "width") {
        target = &f.width;
      } else if (word == "notify") {
        target = &f.notify;
      } else {
        fault(number, label + "unknown word \"" + std::string(word) + "\"");
        continue;
      }
      if (!parseNumber(value, *target)) {
        fault(number, label + "\"" + std::string(word) + "\" takes a number");
      }
    }
    // A negative type or width means that the word never gave a value.
    if (f.type < 0) fault(number, label + "no type");
    if (f.width < 0) fault(number, label + "no width");
    if (hasSlot && hasPosition) {
      fault(number, label + "give either a slot or a string position, not both");
    } else if (f.type >= 0 && isNumericType(f.type) && !hasSlot) {
      fault(number,
            label + "a numeric field (type " + std::to_string(f.type) + ") takes \"slot N\"");
    } else if (f.type >= 0 && !isNumericType(f.type) && !hasPosition) {
      fault(number, label + "a field of type " + std::to_string(f.type) +
                        " lives in the string area and takes \"pos N\"");
    }
    // A faulty entry is stored too, so that the numbering and the pairing with markers stay in
    // step for the entries after it.
    source_.fields.push_back(f);
  }

  void readPictureLine(const PictureLine& p) {
    // Rising rows put markers_ in reading order, which placeFields relies on. lastRow_ starts at
    // -1, so row 0 passes here. A row out of order is dropped along with its markers.
    if (p.row <= lastRow_) {
      fault(p.line, p.row == lastRow_ ? "row " + std::to_string(p.row) + " appears twice"
                                      : "row " + std::to_string(p.row) + " follows row " +
                                            std::to_string(lastRow_) + ": write the rows in order");
      return;
    }
    lastRow_ = p.row;
    std::string row = blankRow();
    bool textOnRow = false;
    int lastText = -1;
    for (int c = 0; c < static_cast<int>(p.text.size());) {
      char ch = p.text[c];
      // A run of one marker character makes one marker, and its columns stay blank in the stored
      // row. Three input marks from column 10 followed by two display marks give a marker at 10 of
      // length 3 and one at 13 of length 2; two input fields need something between them.
      if (ch == source_.inputMark || ch == source_.displayMark) {
        int end = c;
        while (end < static_cast<int>(p.text.size()) && p.text[end] == ch) ++end;
        markers_.push_back({p.line, p.row, c, end - c, ch == source_.inputMark});
        c = end;
        continue;
      }
      // Where char is signed, bytes from 128 up are negative and fall under the first test; where
      // it is unsigned, the second catches them.
      if (ch < 32 || ch > 126) {
        fault(p.line, "column " + std::to_string(c) +
                          " holds a character that is not printable ASCII (write tabs as spaces)");
      } else if (ch != ' ') {
        textOnRow = true;
        // Only visible characters count, so blanks at the end of a line may run past column 79
        // without a fault.
        lastText = c;
        if (c < kColumns) row[c] = ch;
      }
      ++c;
    }
    if (lastText >= kColumns) {
      fault(p.line, "text runs past column 79 (to column " + std::to_string(lastText) + ")");
    }
    bool formRow = p.row >= kFirstFieldRow && p.row <= kLastFieldRow;
    if (p.row == kHeadingRow) {
      if (lastText > kHeadingLastColumn) {
        fault(p.line, "text on row 1 must end by column 67, before the record indicators");
      }
    } else if (!formRow) {
      // Only text is a fault here. Markers of such a row are already in markers_, and checkPlace
      // rejects the fields that get them.
      if (textOnRow) {
        fault(p.line, "row " + std::to_string(p.row) +
                          " is not a row of the screen text (rows 1 and 3-22)");
      }
      return;
    }
    // Only row 1 and rows 3-22 reach this point, so a row number such as 99 never becomes an
    // index.
    source_.picture[p.row] = row;
  }

  // Gives each field without "at" the next marker in reading order.
  void placeFields() {
    size_t next = 0;
    for (SourceField& f : source_.fields) {
      // Faults about the place point to the field entry, or to the picture line once a marker has
      // given the place.
      f.placeLine = f.line;
      if (f.placed) continue;
      std::string label = "field " + std::to_string(f.number);
      if (next >= markers_.size()) {
        fault(f.line, label +
                          " has no marker left in the picture (mark it, or place it with "
                          "\"at COLUMN,ROW\")");
        continue;
      }
      // The marker is used up even if its length or kind turns out wrong, so that one bad entry
      // does not put the later fields on the wrong markers.
      const Marker& m = markers_[next++];
      f.column = m.column;
      f.row = m.row;
      f.placeLine = m.line;
      // extent() is compared because the marker covers the sign column as well: a numeric field of
      // width 8 needs 9 marks. Without a type and a width, already reported, there is nothing to
      // compare.
      if (f.type >= 0 && f.width >= 0 && f.extent() != m.length) {
        std::string takes = f.numeric() ? "a numeric field of width " + std::to_string(f.width) +
                                              " takes " + std::to_string(f.extent()) +
                                              " (the digits and the sign column)"
                                        : "a field of width " + std::to_string(f.width) +
                                              " takes " + std::to_string(f.extent());
        fault(f.line, label + ": its marker on row " + std::to_string(m.row) + " at column " +
                          std::to_string(m.column) + " is " + std::to_string(m.length) +
                          " columns, but " + takes);
      }
      if (f.input != m.input) {
        fault(f.line, label + (m.input ? " is marked as an input field but has no \"input\""
                                       : " is marked as a display field but says \"input\""));
      }
    }
    // Markers beyond the last one handed out belong to no field.
    for (size_t i = next; i < markers_.size(); ++i) {
      const Marker& m = markers_[i];
      fault(m.line, "the field marked at column " + std::to_string(m.column) + " of row " +
                        std::to_string(m.row) + " has no entry in the field table");
    }
  }

  ScreenSource source_;
  Diagnostics& diagnostics_;
  std::vector<PictureLine> pictureLines_;
  std::vector<Marker> markers_;
  int marksLine_ = 0;
  int lastRow_ = -1;
};

}  // namespace

// Gives back what was read even after faults, and adds to diagnostics without clearing it. The
// caller must compare its size before and after to know whether the source is usable.
ScreenSource readScreenSource(std::string_view file, std::string_view text,
                              Diagnostics& diagnostics) {
  SourceReader reader(file, diagnostics);
  return reader.read(text);
}

namespace {

// Runs every check on every field, whatever the earlier ones found, so one field can collect
// several faults. It keeps references to the source, the row and the diagnostics, which must
// outlive it.
class SourceChecker {
 public:
  SourceChecker(const ScreenSource& source, const CatalogueRow& row, Diagnostics& diagnostics)
      : source_(source), row_(row), diagnostics_(diagnostics) {
    // The taxpayer screen edits the taxpayer record directly; every other screen the
    // screen record.
    const RecordGeometry geometry =
        row.recordCode == std::string_view(kTaxpayerRecordCode) ? kTaxpayerGeometry : kFormGeometry;
    slots_ = geometry.slots;
    strings_ = geometry.stringSize;
  }

  void check() {
    checkAgainstCatalogue();
    for (const SourceField& f : source_.fields) {
      checkPlace(f);
      checkDescriptorLimits(f);
      checkStorage(f);
      checkTypeWidth(f);
    }
    checkOverlaps();
    checkReadingOrder();
    checkSelector();
  }

 private:
  void fault(int line, const std::string& message) {
    diagnostics_.push_back(source_.file + ":" + std::to_string(line) + ": " + message);
  }
  static std::string label(const SourceField& f) { return "field " + std::to_string(f.number); }
  // A wrong number of fields has no line of its own: it is reported at the last entry, or at the
  // name line when there are no entries.
  int countLine() const {
    return source_.fields.empty() ? source_.nameLine : source_.fields.back().line;
  }

  void checkAgainstCatalogue() {
    std::string rowName(row_.name);
    if (source_.name != rowName) {
      fault(source_.nameLine, "screen \"" + source_.name +
                                  "\", but this source stands for "
                                  "catalogue row " +
                                  rowName);
    }
    if (source_.record != row_.recordCode) {
      fault(source_.recordLine, "record code \"" + source_.record + "\", but catalogue row " +
                                    rowName + " has \"" + std::string(row_.recordCode) + "\"");
    }
    int fields = static_cast<int>(source_.fields.size());
    if (fields != row_.fieldCount) {
      fault(countLine(), std::to_string(fields) + " fields, but catalogue row " + rowName +
                             " has " + std::to_string(row_.fieldCount));
    }
    int inputs = static_cast<int>(std::count_if(source_.fields.begin(), source_.fields.end(),
                                                [](const SourceField& f) { return f.input; }));
    if (inputs != row_.inputCount) {
      fault(countLine(), std::to_string(inputs) + " input fields, but catalogue row " + rowName +
                             " has " + std::to_string(row_.inputCount));
    }
    // An equal count is accepted, so a screen may have all its fields fixed.
    if (source_.fixedFields > fields) {
      fault(source_.fixedLine, "fixed: " + std::to_string(source_.fixedFields) +
                                   " is more than the screen's " + std::to_string(fields) +
                                   " fields");
    }
  }

  void checkPlace(const SourceField& f) {
    if (f.row < kFirstFieldRow || f.row > kLastFieldRow) {
      fault(f.placeLine, label(f) + " on row " + std::to_string(f.row) + " lies outside rows 3-22");
    }
    // The last column is inclusive: column 76 with extent 4 ends at 79 and fits. A width of 0
    // counts as one column here and is reported by checkDescriptorLimits.
    int last = f.column + std::max(f.extent(), 1) - 1;
    if (last >= kColumns) {
      fault(f.placeLine, label(f) + " at column " + std::to_string(f.column) +
                             " runs past column 79 (to column " + std::to_string(last) + ")");
    }
    // Only fields placed with "at" can lie on text, since the columns under a marker are blank in
    // the picture. The row has to be tested again because the fault above does not stop the check.
    if (f.placed && f.row >= 0 && f.row < static_cast<int>(source_.picture.size())) {
      const std::string& text = source_.picture[f.row];
      for (int c = f.column; c <= last && c < kColumns; ++c) {
        if (text[c] != ' ') {
          fault(f.placeLine, label(f) + " covers text of row " + std::to_string(f.row) +
                                 " at column " + std::to_string(c));
          break;
        }
      }
    }
  }

  // These limits match the masks in packField, which would silently cut a larger value: column 130
  // would be packed as 2.
  void checkDescriptorLimits(const SourceField& f) {
    auto limit = [&](int value, int low, int high, const char* what) {
      if (value < low || value > high) {
        fault(f.line, label(f) + ": " + what + " " + std::to_string(value) +
                          " does not fit the descriptor (" + std::to_string(low) + "-" +
                          std::to_string(high) + ")");
      }
    };
    limit(f.column, 0, kMaxDescriptorColumn, "column");
    limit(f.row, 0, kMaxDescriptorRow, "row");
    limit(f.notify, 0, kMaxNotify, "notify code");
    limit(f.slot, 0, kMaxSlot, f.numeric() ? "slot" : "string position");
    limit(f.type, 0, kMaxType, "type");
    limit(f.width, 1, kMaxWidth, "width");
  }

  void checkStorage(const SourceField& f) {
    std::string record = "record \"" + std::string(row_.recordCode) + "\"";
    if (f.numeric()) {
      if (f.slot >= slots_) {
        fault(f.line, label(f) + ": slot " + std::to_string(f.slot) + " is outside the " +
                          std::to_string(slots_) + " slots (0-" + std::to_string(slots_ - 1) +
                          ") of " + record);
      }
      return;
    }
    // Positions start at 1 and the last byte of the area is not available. In an area of 100,
    // width 5 at position 95 ends at 99 and fits, while position 96 makes 101 and is a fault.
    if (f.slot < 1) {
      fault(f.line, label(f) + ": string positions start at 1");
    } else if (f.slot + f.width > strings_) {
      fault(f.line, label(f) + ": positions " + std::to_string(f.slot) + "-" +
                        std::to_string(f.slot + f.width - 1) + " run past the string area of " +
                        record + " (positions 1-" + std::to_string(strings_ - 1) + ")");
    }
  }

  void checkTypeWidth(const SourceField& f) {
    if (f.width < 1) return;
    if (f.numeric()) {
      // For type 12, d is 2, so widths from 4 (a digit, the point and two decimals, as in 0.00) to
      // 14 pass. Types 1 and 10 have d = 0 and stop at 11.
      int d = decimalsOf(f.type);
      int widest = d == 0 ? kWholePictureDigits : kDecimalPictureDigits + d;
      if (f.width > widest) {
        fault(f.line, label(f) + ": width " + std::to_string(f.width) +
                          " is wider than the picture of type " + std::to_string(f.type) +
                          " (at most " + std::to_string(widest) + ")");
      } else if (d > 0 && f.width < d + 2) {
        fault(f.line, label(f) + ": width " + std::to_string(f.width) +
                          " leaves no digit before the point (at least " + std::to_string(d + 2) +
                          ")");
      }
    } else if ((f.type == 2 || f.type == 3) && f.width != kDateWidth) {
      fault(f.line, label(f) + ": a date field (type " + std::to_string(f.type) + ") is 8 wide");
    } else if (f.type >= 7 && f.type <= 9 && f.width != 1) {
      fault(f.line, label(f) + ": a field of type " + std::to_string(f.type) +
                        " holds one character (width 1)");
    }
  }

  void checkOverlaps() {
    const auto& fields = source_.fields;
    for (size_t i = 0; i < fields.size(); ++i) {
      // Taking only earlier fields compares each pair once and puts the fault on the later of the
      // two.
      for (size_t j = 0; j < i; ++j) {
        const SourceField& a = fields[j];
        const SourceField& b = fields[i];
        if (a.row != b.row) continue;
        // Both ranges exclude their end, and extent() includes the sign column. A field at column
        // 10 with extent 5 touches one at column 15 without a fault but overlaps one at 14.
        if (a.column < b.column + b.extent() && b.column < a.column + a.extent()) {
          fault(b.placeLine, label(b) + " overlaps field " + std::to_string(a.number) + " on row " +
                                 std::to_string(b.row));
        }
      }
    }
  }

  // The table order of input fields is what ENTER follows and where TAB wraps to, so it
  // must be the reading order of the screen.
  void checkReadingOrder() {
    const SourceField* previous = nullptr;
    for (const SourceField& f : source_.fields) {
      if (!f.input) continue;
      // Pairs compare by row first, then by column; equality also counts, so two input fields at
      // the same place are caught.
      if (previous && std::pair(f.row, f.column) <= std::pair(previous->row, previous->column)) {
        fault(f.line, label(f) + " comes before field " + std::to_string(previous->number) +
                          " on the screen: list the input fields in reading order");
      }
      previous = &f;
    }
  }

  void checkSelector() {
    if (kSelectorGroups.find(row_.group) == std::string_view::npos) return;
    std::string group(1, row_.group);
    if (source_.fields.empty()) return;  // the field count check has spoken
    const SourceField& first = source_.fields.front();
    if (first.type != 0 || first.slot != kSelectorPosition || first.width != 1 || first.input) {
      fault(first.line, "field 1 of a screen of selector group " + group +
                            " shows the selector: type 0, pos 1, width 1, no input");
    }
    for (size_t i = 1; i < source_.fields.size(); ++i) {
      const SourceField& f = source_.fields[i];
      // Numeric fields are left out because their slot number counts slots, not characters: slot 1
      // has nothing to do with string position 1.
      if (!f.numeric() && f.slot <= kSelectorPosition && kSelectorPosition < f.slot + f.width) {
        fault(f.line, label(f) + " covers string position 1, which holds the selector");
      }
    }
  }

  const ScreenSource& source_;
  const CatalogueRow& row_;
  Diagnostics& diagnostics_;
  int slots_;
  int strings_;
};

// Collects values of any bit length, highest bit first, without gaps between them. Unused bits of
// the last byte stay 0.
class BitWriter {
 public:
  void put(int value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      // A new byte is begun only when a bit needs it. Writing 5 in three bits to an empty writer
      // gives one byte, 0xA0.
      if ((count_ & 7) == 0) bytes_.push_back(0);
      if ((value >> i) & 1) bytes_.back() |= static_cast<uint8_t>(0x80 >> (count_ & 7));
      ++count_;
    }
  }
  // Writes a code from 128 to 255 in nine bits. The first seven hold 0-31, below every printable
  // character, which marks the code as extended. Column 10 is code 138: 138 / 4 - 32 is 2 and the
  // remainder is 2.
  void extended(int value) {
    put(value / 4 - 32, kCharBits);
    put(value % 4, 2);
  }
  // Moves the bytes out while count_ stays as it is, so this must be the last call on a writer.
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
  size_t count_ = 0;
};

// A piece of a row between two cursor moves: text whose single blanks are written as
// characters, since a blank (7 bits) is cheaper than a column code (9 bits).
struct Segment {
  int column;
  std::string text;
};

// Cuts a row where two or more blanks meet, so no piece begins or ends with a blank. "A B  C"
// gives "A B" at column 0 and "C" at column 5; a blank row gives no pieces.
std::vector<Segment> segmentsOf(const std::string& row) {
  std::vector<Segment> out;
  int n = static_cast<int>(row.size());
  int c = 0;
  while (c < n) {
    while (c < n && row[c] == ' ') ++c;
    if (c >= n) break;
    int end = c;
    while (end < n && (row[end] != ' ' || (end + 1 < n && row[end + 1] != ' '))) ++end;
    out.push_back({c, row.substr(c, end - c)});
    c = end;
  }
  return out;
}

// Splits text into single characters and runs of dots. textBits and writeText both go through it,
// so the cost that packScreenText compares is exactly the number of bits written.
template <typename Dots, typename Char>
void walkText(const std::string& text, Dots dots, Char character) {
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '.') {
      character(text[i++]);
      continue;
    }
    size_t end = text.find_first_not_of('.', i);
    if (end == std::string::npos) end = text.size();
    int count = static_cast<int>(end - i);
    // Long runs are cut into pieces of 24: 50 dots become 24, 24 and 2. A single dot left over is
    // written as a character, 7 bits instead of 9.
    while (count >= kMaxDots) {
      dots(kMaxDots);
      count -= kMaxDots;
    }
    if (count == 1) character('.');
    if (count > 1) dots(count);
    i = end;
  }
}

long textBits(const std::string& text) {
  long bits = 0;
  walkText(
      text, [&](int) { bits += kExtendedBits; }, [&](char) { bits += kCharBits; });
  return bits;
}

void writeText(BitWriter& w, const std::string& text) {
  walkText(
      text, [&](int n) { w.extended(kDotCode + n); },
      [&](char c) { w.put(static_cast<uint8_t>(c), kCharBits); });
}

// How a row is entered after its row code: with a column code for its first segment
// (which becomes the margin), or from the margin, padded with blanks up to the segment (the
// row's next column code, if any, then becomes the margin).
enum class RowStart : uint8_t { kColumnCode, kFromMargin };

}  // namespace

void checkScreenSource(const ScreenSource& source, const CatalogueRow& row,
                       Diagnostics& diagnostics) {
  SourceChecker(source, row, diagnostics).check();
}

// Every row after the first needs its row code; what the margin rule saves depends on the
// margin each row leaves behind, so the cheapest choice for every row is found over all
// rows at once (a shortest path over the 80 possible margins).
std::vector<uint8_t> packScreenText(const ScreenPicture& picture) {
  // Marks a margin that no choice of starts leads to. Such entries are skipped before anything is
  // added, since adding to the largest long would overflow.
  constexpr long kNone = std::numeric_limits<long>::max();
  // How the cheapest way to a margin got there: the margin before the row and the start used. The
  // way back from the last row reads these.
  struct Step {
    int fromMargin = -1;
    RowStart start = RowStart::kColumnCode;
  };
  struct Line {
    int row;
    std::vector<Segment> segments;
    std::array<Step, kColumns> step;
  };
  std::vector<Line> lines;
  for (int r = 0; r < static_cast<int>(picture.size()); ++r) {
    std::vector<Segment> s = segmentsOf(picture[r]);
    // The text begins on row 1 at column 0, so row 1 needs no row code.
    if (!s.empty() && r != kHeadingRow) lines.push_back({r, std::move(s), {}});
  }

  std::array<long, kColumns> cost;
  cost.fill(kNone);
  // The first row after the heading is entered with margin 0, whatever columns the heading text
  // used.
  cost[0] = 0;
  for (Line& line : lines) {
    std::array<long, kColumns> next;
    next.fill(kNone);
    const auto& seg = line.segments;
    long body = 0;
    for (const Segment& s : seg) body += textBits(s.text);
    // Every segment after the first needs its own column code, whichever way the row starts.
    long moves = kExtendedBits * static_cast<long>(seg.size() - 1);
    int first = seg[0].column;
    for (int m = 0; m < kColumns; ++m) {
      if (cost[m] == kNone) continue;
      auto relax = [&](int to, long c, RowStart start) {
        // Strictly less, so on equal cost the choice tried first stands: the smaller margin, and
        // for one margin the column code before the blanks. The same picture therefore always
        // packs to the same bytes.
        if (c < next[to]) {
          next[to] = c;
          line.step[to] = {m, start};
        }
      };
      // Costs a row code and a column code, 18 bits, and leaves the first segment's column as the
      // margin.
      relax(first, cost[m] + 2 * kExtendedBits + moves + body, RowStart::kColumnCode);
      // Blanks can only move to the right, so a segment left of the margin must take a column
      // code. From margin 2, column 3 costs 9 + 7 = 16 bits against 18, but column 4 costs 23. The
      // dearer start can still win overall through the margin it leaves.
      if (first >= m) {
        // The first column code in the row sets the margin. Here that is the second segment's
        // code; with a single segment the old margin m stays.
        int margin = seg.size() > 1 ? seg[1].column : m;
        relax(margin, cost[m] + kExtendedBits + kCharBits * (first - m) + moves + body,
              RowStart::kFromMargin);
      }
    }
    cost = next;
  }

  std::vector<RowStart> starts(lines.size());
  std::vector<int> margins(lines.size());
  int margin = static_cast<int>(std::min_element(cost.begin(), cost.end()) - cost.begin());
  // Each row's step names only the margin it came from, so the choices are recovered from the last
  // row to the first, beginning with the cheapest final margin.
  for (size_t i = lines.size(); i-- > 0;) {
    const Step& s = lines[i].step[margin];
    starts[i] = s.start;
    margins[i] = s.fromMargin;
    margin = s.fromMargin;
  }

  BitWriter w;
  int column = 0;
  for (const Segment& s : segmentsOf(picture[kHeadingRow])) {
    // The heading starts at column 0, so text there needs no code. Later segments lie at least two
    // blanks further on and always get one.
    if (s.column != column) w.extended(kColumnCode + s.column);
    writeText(w, s.text);
    column = s.column + static_cast<int>(s.text.size());
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& seg = lines[i].segments;
    w.extended(kRowCode + lines[i].row);
    if (starts[i] == RowStart::kColumnCode) {
      w.extended(kColumnCode + seg[0].column);
    } else {
      // Writes nothing when the segment starts exactly at the margin. The count must be the same
      // as in the cost above.
      for (int c = margins[i]; c < seg[0].column; ++c) w.put(' ', kCharBits);
    }
    writeText(w, seg[0].text);
    for (size_t k = 1; k < seg.size(); ++k) {
      w.extended(kColumnCode + seg[k].column);
      writeText(w, seg[k].text);
    }
  }
  // 127 cannot occur in the text, because readPictureLine lets through characters only up to 126.
  w.put(kEndCode, kCharBits);
  return w.take();
}

// Packs two 16-bit words, low byte first, and a width byte whose top bit means input. The masks
// cut without notice, so checkDescriptorLimits must have passed. Column 10, row 5, notify 0 gives
// 10 + 5 * 128 = 650, or 0x028A, stored as 8A 02.
std::array<uint8_t, 5> packField(const SourceField& f) {
  uint16_t w1 =
      static_cast<uint16_t>((f.column & 0x7F) | ((f.row & 0x1F) << 7) | ((f.notify & 0x0F) << 12));
  // The slot takes the low ten bits, upper adds 1024 and the type counts in steps of 2048: slot 3
  // with type 1 gives 0x0803, stored as 03 08.
  uint16_t w2 =
      static_cast<uint16_t>((f.slot & 0x3FF) | ((f.upper ? 1 : 0) << 10) | ((f.type & 0x1F) << 11));
  return {static_cast<uint8_t>(w1 & 0xFF), static_cast<uint8_t>(w1 >> 8),
          static_cast<uint8_t>(w2 & 0xFF), static_cast<uint8_t>(w2 >> 8),
          static_cast<uint8_t>((f.width & 0x7F) | (f.input ? 0x80 : 0))};
}

CompiledScreen compileScreenSource(std::string_view file, std::string_view text,
                                   const CatalogueRow& row, Diagnostics& diagnostics) {
  CompiledScreen out;
  // diagnostics may already hold faults of other sources, so only growth counts against this one.
  // After a fault the result comes back without any bytes added.
  size_t before = diagnostics.size();
  ScreenSource source = readScreenSource(file, text, diagnostics);
  if (diagnostics.size() != before) return out;
  checkScreenSource(source, row, diagnostics);
  if (diagnostics.size() != before) return out;

  out.definition.push_back(static_cast<uint8_t>(source.fields.size()));
  // The record code always fills six bytes, padded with blanks. With the field count before it and
  // the zero after it, the packed text starts at offset 8.
  for (size_t i = 0; i < 6; ++i) {
    out.definition.push_back(i < source.record.size() ? source.record[i] : ' ');
  }
  out.definition.push_back(0);
  std::vector<uint8_t> packed = packScreenText(source.picture);
  out.definition.insert(out.definition.end(), packed.begin(), packed.end());
  for (const SourceField& f : source.fields) {
    std::array<uint8_t, 5> bytes = packField(f);
    out.fieldTable.insert(out.fieldTable.end(), bytes.begin(), bytes.end());
  }
  out.fixedFields = source.fixedFields;
  return out;
}

}  // namespace corv
