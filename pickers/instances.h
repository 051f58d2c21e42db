// Form instances on screen: listing the stored instances of a form from its keys, the
// selector prompt shown on field 1 when a form with instances is entered, and the instance
// list window. A form with instances keeps one record per selector, the sixth character
// of its key: 'T' or 'S' for the taxpayer/spouse forms, a letter 'A'-'Z' for the others.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "model/form_record.h"
#include "model/screen_context.h"
#include "storage/record_store.h"

namespace corv {

enum class SelectorKind { kPerson, kLetter };

// How a form with instances describes itself to the prompt and the instance list.
struct InstanceForm {
  SelectorKind kind = SelectorKind::kLetter;
  int descriptionPosition = 0;  // string position of the instance description; 0 for none
  int descriptionLength = 0;
};

inline constexpr int kMaxInstances = 26;
inline constexpr const char* kTooManySelectors = "TOO MANY SELECTORS";

// The selectors of the stored instances of formCode (its first five characters), in key
// order; past 26 shows "TOO MANY SELECTORS" and keeps the first 26.
std::string collectInstanceLetters(Console& con, RecordStore& store, std::string_view formCode);

// What the prompt needs of the running screen.
struct SelectorScreen {
  Console& con;
  ScreenContext& ctx;
  RecordStore& store;
  FormRecord& screenRecord;
  int fieldColumn;  // where field 1 (the selector display) is
  int fieldRow;
};

// The selector prompt: 1 when a valid selector was placed in ctx.key[5], 0 when the user
// left without one (ctx.lastKey tells with which key).
int selectorPrompt(SelectorScreen& s, const InstanceForm& form);

// The instance list: the letter picked or typed (' ' after ESC with nothing typed); the
// instance under it is loaded into the screen record.
char instanceList(SelectorScreen& s, const InstanceForm& form);

// The lines shown after the screen is drawn when an instance was chosen for the user.
extern const std::vector<std::string> kLatestInstanceLines;
extern const std::vector<std::string> kFirstInstanceLines;

}  // namespace corv
