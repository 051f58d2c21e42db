#include "pickers/instances.h"

#include <algorithm>

#include "console/line_editor.h"
#include "console/prompts.h"
#include "pickers/list_window.h"

namespace corv {

const std::vector<std::string> kLatestInstanceLines = {
    "There can be more than one instance of this form.  The latest",
    "one accessed has been selected.  Press F2 to select another."};
const std::vector<std::string> kFirstInstanceLines = {
    "There can be more than one instance of this form.  The first",
    "one existing has been selected.  Press F2 to select another."};

namespace {

const std::vector<std::string> kPromptLines = {
    "A tax return may have more than one instance of this form.  Type a letter",
    "to select an existing form or to add a new one, or press F2 for lookup."};
const std::vector<std::string> kLookupLines = {
    "A tax return may have more than one instance of this form.",
    "Type a letter to select an existing form or to add a new one."};

bool validSelector(SelectorKind kind, char c) {
  if (kind == SelectorKind::kPerson) return c == 'T' || c == 'S';
  return c >= 'A' && c <= 'Z';
}

const char* invalidMessage(SelectorKind kind) {
  return kind == SelectorKind::kPerson ? "MUST BE T OR S" : "MUST BE A LETTER";
}

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

}  // namespace

std::string collectInstanceLetters(Console& con, RecordStore& store, std::string_view formCode) {
  std::string code(formCode.substr(0, 5));
  code.resize(5, ' ');
  std::string letters;
  for (const std::string& k : store.keys(code)) {
    if (k.compare(0, 5, code) != 0) continue;
    if (static_cast<int>(letters.size()) == kMaxInstances) {
      messageBox(con, kTooManySelectors);
      break;
    }
    letters += k[5];
  }
  return letters;
}

char instanceList(SelectorScreen& s, const InstanceForm& form) {
  std::string letters = collectInstanceLetters(s.con, s.store, s.ctx.keyString());
  ListWindow w = pickList("Letter  Name", "  Existing or new selector letter:  ", 1);
  std::string code = s.ctx.keyString().substr(0, 5);
  w.fetch = [&](int index) -> std::optional<std::string> {
    if (index < 0 || index >= static_cast<int>(letters.size())) return std::nullopt;
    std::string text(1, letters[index]);
    if (form.descriptionPosition > 0) {
      s.store.getRec(s.screenRecord, code + letters[index]);
      std::string d(s.screenRecord.text(form.descriptionPosition, form.descriptionLength));
      size_t end = d.find_last_not_of(' ');
      d.erase(end == std::string::npos ? 0 : end + 1);
      text += "  " + d;
    }
    return text;
  };
  ListRun run(s.con, w);
  if (!run.openList()) run.centreMessage("*** No Instances of this Screen on File ***");
  char chosen = ' ';
  for (;;) {
    if (run.listStep()) continue;
    KeyCode k = run.lastKey();
    if (k == key::kEnter) {
      if (!run.typed().empty()) {
        chosen = upper(run.typed()[0]);
      } else if (run.highlighted() < static_cast<int>(letters.size())) {
        chosen = letters[run.highlighted()];
      }
      break;
    }
    if (k == key::kEsc) {
      if (!run.typed().empty()) chosen = upper(run.typed()[0]);
      break;
    }
  }
  run.close();
  s.ctx.key[5] = chosen;
  s.ctx.lastKey = run.lastKey();
  s.store.getRec(s.screenRecord, s.ctx.keyString());
  return chosen;
}

int selectorPrompt(SelectorScreen& s, const InstanceForm& form) {
  InstanceForm shown = form;
  if (form.kind == SelectorKind::kPerson) shown.descriptionPosition = 0;
  textWindow(s.con, kPromptLines, 18);
  static constexpr KeyCode kExit[] = {key::kF2,       key::kF9,        key::kF10, key::kPageUp,
                                      key::kPageDown, key::kEsc,       key::kTab, key::kShiftTab,
                                      key::kUp,       key::kDown,      key::kF1,  key::kF3,
                                      key::kF4,       key::kFieldClick};
  for (;;) {
    std::string buf = " ";
    s.con.video.setAttribute(role::kInputField);
    bool typed =
        editField(s.con.video, s.con.input, s.fieldColumn, s.fieldRow, buf, 1, kExit, "un");
    KeyCode k = s.con.input.lastKey;
    char c = typed && !buf.empty() ? upper(buf[0]) : ' ';
    if (k == key::kF2) {
      closeTextWindow(s.con);
      textWindow(s.con, kLookupLines, 18);
      // The list keeps its own text window shut: the lookup lines stay under it.
      char picked = instanceList(s, shown);
      k = s.ctx.lastKey;
      if (k == key::kEsc) {
        closeTextWindow(s.con);
        s.ctx.key[5] = ' ';
        s.ctx.lastKey = key::kEsc;
        return 0;
      }
      c = picked;
      k = key::kEnter;
    }
    s.ctx.lastKey = k;
    if (k != key::kEnter) {
      closeTextWindow(s.con);
      s.ctx.key[5] = ' ';
      return 0;
    }
    if (!validSelector(form.kind, c)) {
      messageBox(s.con, invalidMessage(form.kind));
      continue;
    }
    s.ctx.key[5] = c;
    closeTextWindow(s.con);
    return 1;
  }
}

}  // namespace corv
