#include "screens/field_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless_backend.h"
#include "platform/key_script.h"

namespace corv {
namespace {

constexpr int kColumn = 20;
constexpr int kRow = 5;
constexpr int kSlot = 3;       // numeric fields
constexpr int kPosition = 10;  // other fields

// A field as the screen's field table stores it, decoded as the program decodes it.
CurrentField makeField(int type, int width, bool upper = false, int notify = 0) {
  CurrentField f;
  f.column = kColumn;
  f.row = kRow;
  f.type = type;
  f.width = width;
  f.slot = isNumericType(type) ? kSlot : kPosition;
  f.upper = upper;
  f.notify = notify;
  f.input = true;
  uint8_t bytes[5];
  encodeDescriptor(f, bytes);
  return decodeDescriptor(bytes, 1);
}

// One field of a screen driven by a key script, with the screen's state around it.
class Rig {
 public:
  explicit Rig(std::string_view script)
      : backend_(parseKeyScript(script), "/dev/null"),
        video(model_, backend_),
        input(video, backend_) {
    video.init();
    input.initInput();
  }

  FieldEntryContext context() {
    return FieldEntryContext{video,
                             input,
                             &record,
                             current,
                             entry,
                             error,
                             [this](Event event) {
                               events.push_back(event);
                               return handler ? handler(event) : Answer::kYes;
                             },
                             [this](const std::string& m) { messages.push_back(m); }};
  }
  EntryResult enter(const CurrentField& f) {
    FieldEntryContext ctx = context();
    return enterField(ctx, f, kStandardExitKeys);
  }
  void draw(const CurrentField& f, int mode) {
    FieldEntryContext ctx = context();
    drawField(ctx, f, mode);
  }

  // count characters of the screen from (kColumn, kRow).
  std::string cells(int count) const {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>(model_.at(kColumn + i, kRow).ch);
    return s;
  }
  uint8_t attributeAt(int i) const { return model_.at(kColumn + i, kRow).attr; }
  void fill(char ch, int count) {
    for (int i = 0; i < count; ++i) model_.at(kColumn + i, kRow).ch = static_cast<uint8_t>(ch);
  }
  int beeps() const { return backend_.beepCount(); }
  bool scriptDone() const { return backend_.scriptDone(); }

 private:
  ScreenModel model_;
  HeadlessBackend backend_;

 public:
  Video video;
  Input input;
  FormRecord record{130, 769, true};
  CurrentField current;
  FieldEntryState entry;
  std::optional<std::string> error;
  std::vector<std::string> messages;
  std::vector<Event> events;
  std::function<Answer(Event)> handler;
};

using Messages = std::vector<std::string>;
const std::string kInvalid(kInvalidNumericValue);
const std::string kTooLong(kNumberTooLong);

struct NumericCase {
  const char* what;
  int type, width;
  Amount before;
  const char* script;
  KeyCode key;
  bool changed;
  Amount after;
  const char* shown;
  Messages messages;
};

TEST(EnterField, NumericFields) {
  const NumericCase cases[] = {
      {"whole amount",
       ftype::kWhole,
       9,
       0,
       "\"1,234\" ENTER",
       key::kEnter,
       true,
       1234,
       "    1,234 ",
       {}},
      {"trailing minus",
       ftype::kWhole,
       9,
       1000,
       "\"5-\" TAB",
       key::kTab,
       true,
       -5,
       "        5-",
       {}},
      {"malformed, then fixed",
       ftype::kWhole,
       9,
       0,
       "\"12a\" ENTER \"12\" DOWN",
       key::kDown,
       true,
       12,
       "       12 ",
       {kInvalid}},
      {"wider than the field",
       ftype::kWhole,
       5,
       7,
       "\"123456\" ENTER ESC",
       key::kEsc,
       false,
       7,
       "    7 ",
       {kTooLong}},
      {"cents", ftype::kCents, 10, 0, "\"10\" ENTER", key::kEnter, true, 1000, "     10.00 ", {}},
      {"cents with one decimal",
       ftype::kCents,
       10,
       0,
       "\"10.5\" ENTER",
       key::kEnter,
       true,
       1050,
       "     10.50 ",
       {}},
      {"extra decimals rounded",
       ftype::kCents,
       10,
       0,
       "\"12.345\" ENTER",
       key::kEnter,
       true,
       1235,
       "     12.35 ",
       {}},
      // Fits the field's 11 digits, but not 32 bits: refused instead of wrapping to 4.
      {"scaled past 32 bits",
       ftype::kCents,
       14,
       0,
       "\"42949673\" ENTER ESC",
       key::kEsc,
       false,
       0,
       "           .00 ",
       {kTooLong}},
      {"discarded with ESC",
       ftype::kWhole,
       9,
       1234,
       "\"99\" ESC",
       key::kEsc,
       false,
       1234,
       "    1,234 ",
       {}},
      {"left unchanged", ftype::kWhole, 9, 0, "ENTER", key::kEnter, false, 0, "        0 ", {}},
      {"blanked", ftype::kWhole, 9, 50, "CBKSP ENTER", key::kEnter, true, 0, "        0 ", {}},
      {"clicked away",
       ftype::kWhole,
       9,
       0,
       "\"42\" CLICK(30,8)",
       key::kFieldClick,
       true,
       42,
       "       42 ",
       {}},
      // Keypad + and - adjust the stored amount by the typed one.
      {"keypad plus",
       ftype::kWhole,
       9,
       100,
       "\"25\" KP+",
       key::kKeypadPlus,
       true,
       125,
       "      125 ",
       {}},
      {"keypad minus",
       ftype::kWhole,
       9,
       100,
       "\"25\" KP-",
       key::kKeypadMinus,
       true,
       75,
       "       75 ",
       {}},
      {"keypad plus of a negative",
       ftype::kWhole,
       9,
       100,
       "\"-125\" KP+",
       key::kKeypadPlus,
       true,
       -25,
       "       25-",
       {}},
      {"keypad cents",
       ftype::kCents,
       10,
       1050,
       "\"0.5\" KP+",
       key::kKeypadPlus,
       true,
       1100,
       "     11.00 ",
       {}},
      {"keypad sum too wide",
       ftype::kWhole,
       5,
       9000,
       "\"1000\" KP+ ESC",
       key::kEsc,
       false,
       9000,
       "9,000 ",
       {kTooLong}},
      {"keypad sum past 32 bits",
       ftype::kCents,
       14,
       2000000000,
       "\"2000000\" KP+ ESC",
       key::kEsc,
       false,
       2000000000,
       " 20,000,000.00 ",
       {kTooLong}},
  };
  for (const NumericCase& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(c.script);
    rig.input.fieldHitTest = [](int row, int) -> KeyCode {
      return row == 8 ? key::kFieldClick : 0;
    };
    rig.record.slots[kSlot] = c.before;
    const CurrentField f = makeField(c.type, c.width);
    EntryResult r = rig.enter(f);
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(r.changed, c.changed);
    EXPECT_EQ(rig.record.slots[kSlot], c.after);
    EXPECT_EQ(rig.cells(fieldLength(f)), c.shown);
    EXPECT_EQ(rig.attributeAt(0), rig.video.attributeOf(role::kInputField));
    EXPECT_EQ(rig.messages, c.messages);
    EXPECT_TRUE(rig.scriptDone());
    EXPECT_EQ(rig.beeps(), 0);
  }
}

struct TextCase {
  const char* what;
  int type, width;
  bool upper;
  const char* before;
  const char* script;
  bool changed;
  const char* after;  // the stored characters, also what the field shows
  Messages messages;
};

TEST(EnterField, TextDateAndCodeFields) {
  const std::string check(kMustBeCheck), yesNo(kMustBeYesNo), person(kMustBePerson),
      date(kInvalidDate);
  const TextCase cases[] = {
      {"text", ftype::kText, 6, false, "", "\"abc\" ENTER", true, "abc   ", {}},
      {"upper-case text", ftype::kText, 6, true, "", "\"abc\" ENTER", true, "ABC   ", {}},
      {"text discarded", ftype::kText, 6, false, "OLD", "\"new\" ESC", false, "OLD   ", {}},
      // Check marks and yes/no answers are stored as their letter.
      {"check 1", ftype::kCheck, 1, false, "", "\"1\" ENTER", true, "X", {}},
      {"check x", ftype::kCheck, 1, false, "", "\"x\" ENTER", true, "X", {}},
      {"check cleared", ftype::kCheck, 1, false, "X", "\" \" ENTER", true, " ", {}},
      {"check refused", ftype::kCheck, 1, false, "X", "\"q\" ENTER ESC", false, "X", {check}},
      {"yes 1", ftype::kYesNo, 1, false, "", "\"1\" ENTER", true, "Y", {}},
      {"no 2", ftype::kYesNo, 1, false, "", "\"2\" ENTER", true, "N", {}},
      {"no n", ftype::kYesNo, 1, false, "Y", "\"n\" ENTER", true, "N", {}},
      {"yes/no refused",
       ftype::kYesNo,
       1,
       false,
       "",
       "\"q\" ENTER \"y\" ENTER",
       true,
       "Y",
       {yesNo}},
      {"spouse", ftype::kPerson, 1, false, "", "\"s\" ENTER", true, "S", {}},
      {"person refused", ftype::kPerson, 1, false, "T", "\"q\" ENTER ESC", false, "T", {person}},
      // Dates are stored normalised.
      {"date digits", ftype::kDate, 8, false, "", "\"123192\" ENTER", true, "12/31/92", {}},
      {"date short", ftype::kDate, 8, false, "", "\"1/2/93\" ENTER", true, "01/02/93", {}},
      {"date blanked", ftype::kDate, 8, false, "12/31/92", "CBKSP ENTER", true, "        ", {}},
      {"no leap day",
       ftype::kDate,
       8,
       false,
       "",
       "\"2/29/93\" ENTER ESC",
       false,
       "        ",
       {date}},
      {"word on a date",
       ftype::kDate,
       8,
       false,
       "",
       "\"VARIOUS\" ENTER ESC",
       false,
       "        ",
       {date}},
      {"word on date or text",
       ftype::kDateOrText,
       8,
       false,
       "",
       "\"VARIOUS\" ENTER",
       true,
       "VARIOUS ",
       {}},
      {"year on date or text",
       ftype::kDateOrText,
       8,
       false,
       "",
       "\"1992\" ENTER",
       true,
       "1992    ",
       {}},
      {"N/A on date or text",
       ftype::kDateOrText,
       8,
       false,
       "",
       "\"N/A\" ENTER",
       true,
       "N/A     ",
       {}},
      {"date on date or text",
       ftype::kDateOrText,
       8,
       false,
       "",
       "\"1/2/93\" ENTER",
       true,
       "01/02/93",
       {}},
      {"bad date on date or text",
       ftype::kDateOrText,
       8,
       false,
       "",
       "\"13/01/92\" ENTER ESC",
       false,
       "        ",
       {date}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(c.script);
    rig.record.setText(kPosition, c.before, c.width);
    const CurrentField f = makeField(c.type, c.width, c.upper);
    EntryResult r = rig.enter(f);
    EXPECT_EQ(r.changed, c.changed);
    EXPECT_EQ(rig.record.text(kPosition, c.width), c.after);
    EXPECT_EQ(rig.record.at(kPosition + c.width), ' ');  // nothing written past the field
    EXPECT_EQ(rig.cells(c.width), c.after);
    EXPECT_EQ(rig.messages, c.messages);
    EXPECT_TRUE(rig.scriptDone());
  }
}

TEST(EnterField, KeypadKeysOnlyAdjustAmounts) {
  Rig rig("\"ab\" KP+ \"c\" ENTER");
  EntryResult r = rig.enter(makeField(ftype::kText, 6));
  EXPECT_EQ(r.key, key::kEnter);
  EXPECT_EQ(rig.record.text(kPosition, 6), "abc   ");
  EXPECT_EQ(rig.beeps(), 1);
}

TEST(EnterField, HandlerSeesTheCheckedEntryBeforeItIsStored) {
  Rig rig("\"500\" ENTER \"50\" ENTER");
  rig.record.slots[kSlot] = 7;
  std::vector<Amount> storedDuringCheck;
  rig.handler = [&](Event event) {
    if (event == ev::kAccepted) {
      storedDuringCheck.push_back(rig.record.slots[kSlot]);
      EXPECT_EQ(rig.entry.oldAmount, 7);
      if (rig.entry.enteredAmount > 100) rig.error = "NO MORE THAN 100";
    }
    return Answer::kYes;
  };
  EntryResult r = rig.enter(makeField(ftype::kWhole, 9, false, /*notify=*/3));
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(rig.record.slots[kSlot], 50);
  EXPECT_EQ(storedDuringCheck, (std::vector<Amount>{7, 7}));
  EXPECT_EQ(rig.messages, Messages{"NO MORE THAN 100"});
  EXPECT_EQ(rig.events, (std::vector<Event>{ev::kAccepted, ev::kAccepted, ev::kShowField}));
  EXPECT_EQ(rig.cells(10), "       50 ");
  EXPECT_EQ(rig.current.notify, 3);
}

TEST(EnterField, FieldsWithoutNotifyCodeNeverCallTheHandler) {
  Rig rig("\"5\" ENTER");
  rig.enter(makeField(ftype::kWhole, 9));
  EXPECT_TRUE(rig.events.empty());
}

TEST(EnterField, HandlerMayDrawTheFieldItself) {
  Rig rig("\"5\" ENTER");
  rig.handler = [&](Event event) {
    if (event != ev::kShowField) return Answer::kYes;
    rig.video.writeAt(kColumn, kRow, "<five>    ");
    return Answer::kNo;
  };
  rig.enter(makeField(ftype::kWhole, 9, false, /*notify=*/1));
  EXPECT_EQ(rig.record.slots[kSlot], 5);
  EXPECT_EQ(rig.cells(10), "<five>    ");
}

TEST(DrawField, Modes) {
  struct Case {
    int mode;
    Amount value;
    bool input;
    const char* shown;
  } cases[] = {
      {drawmode::kZeroBlank, 0, true, "      "},   {drawmode::kShowZero, 0, true, "    0 "},
      {drawmode::kSkipBlank, 0, true, "......"},   {drawmode::kSkipBlank, 7, true, "    7 "},
      {drawmode::kZeroBlank, -7, false, "    7-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " value " + std::to_string(c.value));
    Rig rig("");
    rig.fill('.', 6);
    rig.record.slots[kSlot] = c.value;
    CurrentField f = makeField(ftype::kWhole, 5);
    f.input = c.input;
    rig.draw(f, c.mode);
    EXPECT_EQ(rig.cells(6), c.shown);
    if (c.shown[0] != '.') {
      EXPECT_EQ(rig.attributeAt(0),
                rig.video.attributeOf(c.input ? role::kInputField : role::kDisplayField));
    }
  }
}

TEST(DrawField, HandlerAnsweringZeroSuppressesTheField) {
  Rig rig("");
  rig.fill('.', 6);
  rig.record.slots[kSlot] = 5;
  rig.handler = [](Event event) { return event == ev::kShowField ? Answer::kNo : Answer::kYes; };
  rig.draw(makeField(ftype::kWhole, 5, false, /*notify=*/2), drawmode::kShowZero);
  EXPECT_EQ(rig.cells(6), "......");
  EXPECT_EQ(rig.events, std::vector<Event>{ev::kShowField});
  EXPECT_EQ(rig.current.notify, 2);  // the handler knows which field it is asked about
}

}  // namespace
}  // namespace corv
