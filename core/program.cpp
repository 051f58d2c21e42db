#include "core/program.h"

#include "console/prompts.h"
#include "core/main_loop.h"
#include "core/menu_commands.h"
#include "core/record_io.h"
#include "core/selector_choice.h"

namespace corv {

Program::Program(Backend& b, std::string dir)
    : backend(b), con(model, b), directory(std::move(dir)) {
  for (int i = 0; i < kCatalogueSize; ++i) {
    catalogue.entries[i].handler = handlerFor(*this, kCatalogueRows[i].handler);
  }
  openMenu = [](Program& p) {
    return p.menu.runMenu([&p](const MenuItem& item) { return runMenuCommand(p, item); });
  };
  con.input.menuBarClick = [this](int row, int column) { return menu.menuClick(row, column); };
  chooseReturn = [](Program& p) { return corv::chooseReturn(p); };
  chooseSelector = [](Program& p, bool afterF2) { return corv::chooseSelector(p, afterF2); };
}

}  // namespace corv
