#include "core/selector_choice.h"

#include "core/main_loop.h"
#include "pickers/instances.h"

namespace corv {

int chooseSelector(Program& p, bool afterF2) {
  ScreenContext& c = p.ctx;
  CatalogueEntry& e = p.catalogue.entries[c.screenIndex];
  if (!afterF2) {
    if (e.lastSelector != 0 && e.lastSelector != ' ') {
      c.key[5] = e.lastSelector;
      c.pendingLines = kLatestInstanceLines;
      return 1;
    }
    if (p.ret.store) {
      std::string letters = collectInstanceLetters(p.con, *p.ret.store, c.keyString());
      if (!letters.empty()) {
        c.key[5] = letters[0];
        c.pendingLines = kFirstInstanceLines;
        return 1;
      }
    }
  }
  for (;;) {
    drawCurrentScreen(p);
    // A handler that does not handle the event answers kYes without placing a selector.
    bool placed = !e.handler || e.handler(ev::kSelect) != Answer::kNo;
    if (placed) return c.key[5] != ' ' ? 1 : 0;
    int before = c.screenIndex;
    switch (c.lastKey) {
      case key::kEnter:
        return 0;
      case key::kF9:
        if (goBack(p)) return 0;
        break;
      case key::kF10:
        if (p.openMenu && p.openMenu(p)) {
          c.selector = ' ';
          return 0;
        }
        break;
      case key::kPageUp:
        if (c.screenIndex > 0) --c.screenIndex;
        if (c.screenIndex != before) return 0;
        break;
      case key::kPageDown:
        if (c.screenIndex < c.lastScreenIndex) ++c.screenIndex;
        if (c.screenIndex != before) return 0;
        break;
      default:
        p.con.video.beep();
    }
  }
}

}  // namespace corv
