// The screen catalogue at run time: each constant row bound to its stored screen and its
// handler, plus the one thing that changes while the program runs, the selector last used
// on the screen. findScreen looks a screen up by name as the menu names it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "model/catalogue_table.h"
#include "model/handler_event.h"
#include "screens/stored_screens.h"

namespace corv {

struct Program;
// A screen's handler: takes an event and answers it (kYes for events it ignores).
using ScreenHandler = std::function<Answer(Event event)>;

struct CatalogueEntry {
  const CatalogueRow* row = nullptr;
  const StoredScreen* stored = nullptr;
  ScreenHandler handler = nullptr;
  std::string_view erasePrompt = {};  // what the erase command asks on the screen
  char lastSelector = 0;              // 0: none yet

  char kind() const { return row->kind; }
  char group() const { return row->group; }
  // The 6-character code: group, then the name padded to five.
  std::string code() const;
  int fieldCount() const { return stored->definition[0]; }
  // The record code of the screen definition (6 characters).
  std::string recordCode() const;
};

// The handler bound to a handler id for this program; empty where the form's handler does
// not exist yet (the row is then a placeholder screen).
ScreenHandler handlerFor(Program& program, HandlerId id);
// The erase prompt of a handler id's screens: its form's module row's, or kEraseScreenPrompt.
std::string_view erasePromptFor(HandlerId id);

struct Catalogue {
  Catalogue();
  std::array<CatalogueEntry, kCatalogueSize> entries;

  // The first row whose name (padded or cut to five characters) equals name, or -1.
  int find(std::string_view name) const;
  // How many rows directly before index share its handler.
  int pageIndex(int index) const;
};

}  // namespace corv
