#include "core/program.h"

#include "console/prompts.h"
#include "core/main_loop.h"
#include "core/menu_commands.h"
#include "core/record_io.h"

namespace corv {

Program::Program(Backend& b) : backend(b), con(model, b) {
  for (int i = 0; i < kCatalogueSize; ++i) {
    catalogue.entries[i].handler = handlerFor(*this, kCatalogueRows[i].handler);
  }
  // Stand-ins until the menu, the return list and the instance list exist: the menu only
  // returns, a return is chosen by typing its name, a selector by typing its letter.
  openMenu = [](Program& p) {
    return p.menu.runMenu([&p](const MenuItem& item) { return runMenuCommand(p, item); });
  };
  con.input.menuBarClick = [this](int row, int column) { return menu.menuClick(row, column); };
  chooseReturn = [](Program& p) {
    std::string name;
    promptBox(p.con, 10, "", "Tax return name:", 8, nullptr, &name);
    if (name.empty()) return false;
    openReturn(p, name);
    return true;
  };
  chooseSelector = [](Program& p, bool) {
    std::string letter;
    promptBox(p.con, 10, "", "Instance letter:", 1, nullptr, &letter);
    if (letter.empty() || letter[0] < 'A' || letter[0] > 'Z') return 0;
    p.ctx.key[5] = letter[0];
    return 1;
  };
}

}  // namespace corv
