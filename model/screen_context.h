// The state of the running screen: which catalogue row is current, the record key and
// selector, the bound record, the handler's answers and the key-label flags, the back
// history for F9. One instance for the program.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/catalogue_table.h"
#include "model/fields.h"
#include "model/form_record.h"
#include "model/handler_event.h"

namespace corv {

struct CatalogueEntry;

struct HistoryEntry {
  int screenIndex = 0;
  char selector = ' ';
  bool operator==(const HistoryEntry&) const = default;
};

// The last two data-entry screens. Only real visits count: the first remembered screen
// does not fill both entries, so F9 is offered only when there is another screen to go
// back to.
struct History {
  std::array<HistoryEntry, 2> entries{};
  int count = 0;
  int newest = 0;

  void remember(HistoryEntry e) {
    if (count > 0 && entries[newest] == e) return;
    newest = (newest + 1) % 2;
    entries[newest] = e;
    if (count < 2) ++count;
  }
  // The screen shown before the newest one. REQUIRES: count == 2.
  const HistoryEntry& previous() const { return entries[(newest + 1) % 2]; }
  void clear() { count = 0; }
};

struct ScreenContext {
  int screenIndex = 0;
  int lastScreenIndex = kCatalogueSize - 1;
  const CatalogueEntry* entry = nullptr;
  std::array<char, 6> key{' ', ' ', ' ', ' ', ' ', ' '};
  char selector = ' ';
  char selectorKind = ' ';
  int pageIndex = 0;
  FormRecord* record = nullptr;
  Answer enterAnswer = Answer::kNo;
  int selectorField = 0;
  int fixedFields = 0;
  int fieldCount = 0;
  int cursorField = 1;
  int goalColumn = 0;
  std::optional<std::string> errorMessage;
  uint16_t lastKey = 0;
  int keyFlags = 0;
  std::vector<std::string> pendingLines;
  History history;
  bool exitRequested = false;
  bool mustSelectShown = false;
  bool cautionPending = true;
  // Set by F2 on a form with instances: the selector prompt opens the instance list at once.
  bool f2Restart = false;
  // The running screen's decoded field table, the field being drawn or edited, and the
  // field entry state the handlers read.
  std::vector<CurrentField> fields;
  CurrentField current;
  FieldEntryState fieldEntry;

  std::string keyString() const { return std::string(key.data(), key.size()); }
};

}  // namespace corv
