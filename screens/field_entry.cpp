#include "screens/field_entry.h"

#include <cctype>
#include <vector>

#include "console/line_editor.h"

namespace corv {

namespace {

Answer ask(const FieldEntryContext& ctx, Event event) {
  return ctx.handler ? ctx.handler(event) : Answer::kYes;
}

// Whether the field's handler lets it be drawn normally.
bool mayDraw(const FieldEntryContext& ctx) {
  return ctx.field.notify == 0 || ask(ctx, ev::kShowField) != Answer::kNo;
}

bool isKeypadAdjust(KeyCode k) {
  return k == key::kKeypadPlus || k == key::kKeypadMinus;
}

// The keypad adjustment only means something for amounts.
std::vector<KeyCode> exitKeysFor(const CurrentField& field, std::span<const KeyCode> exitKeys) {
  std::vector<KeyCode> keys;
  for (KeyCode k : exitKeys) {
    if (field.numeric || !isKeypadAdjust(k)) keys.push_back(k);
  }
  return keys;
}

// Puts the character at the place of c in `from` into `to`; false when c is not in `from`.
bool replaceCode(char& c, std::string_view from, std::string_view to) {
  const size_t at = from.find(c);
  if (at == std::string_view::npos) return false;
  c = to[at];
  return true;
}

void checkAmount(FieldEntryContext& ctx, KeyCode key) {
  FieldEntryState& e = ctx.entry;
  const ParsedAmount parsed = parseAmount(e.enteredText, ctx.field.decimals());
  if (!parsed.ok()) {
    ctx.errorMessage = std::string(parsed.error);
    return;
  }
  int64_t amount = parsed.value;
  if (key == key::kKeypadPlus) amount = int64_t{e.oldAmount} + amount;
  if (key == key::kKeypadMinus) amount = int64_t{e.oldAmount} - amount;
  const PictureText shown = formatAmount(ctx.field, amount, true);
  if (amount > kMaxAmountMagnitude || amount < -kMaxAmountMagnitude || shown.overflow) {
    ctx.errorMessage = std::string(kNumberTooLong);
    return;
  }
  e.enteredAmount = static_cast<Amount>(amount);
  e.displayText = shown.text;
}

// A one-character code field: the first character must be one of `accepted` and is stored
// as the character in the same place of `stored`.
void checkCode(FieldEntryContext& ctx, std::string_view accepted, std::string_view stored,
               std::string_view message) {
  FieldEntryState& e = ctx.entry;
  char c = e.enteredText[0];
  if (!replaceCode(c, accepted, stored)) {
    ctx.errorMessage = std::string(message);
    return;
  }
  e.enteredText[0] = c;
  e.displayText[0] = c;
}

// Checks the entry by the field's type, leaving the text to store in displayText (and a
// numeric entry's amount in enteredAmount), or sets errorMessage.
void checkEntry(FieldEntryContext& ctx, KeyCode key) {
  FieldEntryState& e = ctx.entry;
  const CurrentField& f = ctx.field;
  if (f.numeric) {
    checkAmount(ctx, key);
    return;
  }
  switch (f.type) {
    case ftype::kCheck:
      checkCode(ctx, "X1x ", "XXX ", kMustBeCheck);
      break;
    case ftype::kYesNo:
      checkCode(ctx, "YN12yn ", "YNYNYN ", kMustBeYesNo);
      break;
    case ftype::kPerson:
      for (char& c : e.displayText)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (std::string_view("TSts ").find(e.enteredText[0]) == std::string_view::npos) {
        ctx.errorMessage = std::string(kMustBePerson);
      }
      break;
    case ftype::kDate:
    case ftype::kDateOrText:
      if (e.enteredText.find_first_not_of(' ') == std::string::npos) break;
      if (!checkDate(e.displayText, e.enteredText, f.type == ftype::kDateOrText)) {
        ctx.errorMessage = std::string(kInvalidDate);
      }
      e.displayText.resize(fieldLength(f), ' ');
      break;
    default:
      break;
  }
}

// Draws text over the field in the input-field attribute, unless the handler draws it.
void showEntered(FieldEntryContext& ctx, const std::string& text) {
  ctx.video.gotoXY(ctx.field.column, ctx.field.row);
  if (!mayDraw(ctx)) return;
  ctx.video.setAttribute(role::kInputField);
  ctx.video.writeAt(ctx.field.column, ctx.field.row, text, fieldLength(ctx.field));
}

void store(FieldEntryContext& ctx) {
  const CurrentField& f = ctx.field;
  if (f.numeric) {
    ctx.record->slots[f.slot] = ctx.entry.enteredAmount;
  } else {
    storeText(*ctx.record, f.slot, f.width, ctx.entry.displayText);
  }
}

}  // namespace

void drawField(FieldEntryContext& ctx, const CurrentField& field, int mode) {
  ctx.field = field;
  if (!mayDraw(ctx)) return;
  ctx.video.setAttribute(field.input ? role::kInputField : role::kDisplayField);
  ctx.entry.displayText = formatField(field, *ctx.record, mode == drawmode::kShowZero).text;
  const std::string& text = ctx.entry.displayText;
  if (mode == drawmode::kSkipBlank && text.find_first_not_of(' ') == std::string::npos) return;
  ctx.video.writeAt(field.column, field.row, text, fieldLength(field));
}

EntryResult enterField(FieldEntryContext& ctx, const CurrentField& field,
                       std::span<const KeyCode> exitKeys) {
  ctx.field = field;
  FieldEntryState& e = ctx.entry;
  if (field.numeric) e.oldAmount = ctx.record->slots[field.slot];
  const std::vector<KeyCode> keys = exitKeysFor(field, exitKeys);
  const int length = fieldLength(field);
  const std::string_view mode = field.upper ? "nu" : "n";
  KeyCode key = 0;
  for (;;) {
    // A zero amount starts as a blank field.
    e.displayText = formatField(field, *ctx.record, false).text;
    e.enteredText = e.displayText;
    ctx.video.setAttribute(role::kInputField);
    e.editing = true;
    editField(ctx.video, ctx.input, field.column, field.row, e.enteredText, length, keys, mode);
    e.editing = false;
    key = ctx.input.lastKey;
    if (key == key::kEsc) e.enteredText.clear();
    e.changedLength = static_cast<int>(e.enteredText.size());
    if (e.changedLength == 0) {
      e.displayText = formatField(field, *ctx.record, true).text;
      showEntered(ctx, e.displayText);
      return {key, false};
    }
    ctx.errorMessage.reset();
    e.displayText = e.enteredText;
    e.displayText.resize(length, ' ');
    checkEntry(ctx, key);
    if (!ctx.errorMessage && field.notify != 0) ask(ctx, ev::kAccepted);
    if (!ctx.errorMessage) break;
    if (ctx.showMessage) ctx.showMessage(*ctx.errorMessage);
  }
  showEntered(ctx, e.displayText);
  store(ctx);
  return {key, true};
}

bool acceptInterruptedEntry(FieldEntryContext& ctx, const CurrentField& field) {
  FieldEntryState& e = ctx.entry;
  if (!e.editing) return false;
  e.editing = false;
  ctx.field = field;
  const int length = fieldLength(field);
  std::string before = formatField(field, *ctx.record, false).text;
  before.resize(length, ' ');
  e.enteredText.resize(length, ' ');
  if (e.enteredText == before) return false;
  e.changedLength = length;
  ctx.errorMessage.reset();
  e.displayText = e.enteredText;
  checkEntry(ctx, key::kEnter);
  if (!ctx.errorMessage && field.notify != 0) ask(ctx, ev::kAccepted);
  if (ctx.errorMessage) return false;
  showEntered(ctx, e.displayText);
  store(ctx);
  return true;
}

}  // namespace corv
