#include "core/program.h"

#include "console/prompts.h"
#include "core/main_loop.h"
#include "core/menu_commands.h"
#include "core/record_io.h"
#include "core/selector_choice.h"

namespace corv {

Program::Program(Backend& b) : backend(b), con(model, b) {
  for (int i = 0; i < kCatalogueSize; ++i) {
    catalogue.entries[i].handler = handlerFor(*this, kCatalogueRows[i].handler);
  }
  // Until the return files arrive, a return is chosen by typing its name.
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
  chooseSelector = [](Program& p, bool afterF2) { return corv::chooseSelector(p, afterF2); };
}

}  // namespace corv
