#include "core/program.h"

#include "console/prompts.h"
#include "core/calculation_screen.h"
#include "core/main_loop.h"
#include "core/menu_commands.h"
#include "core/record_io.h"
#include "core/selector_choice.h"
#include "forms/complete_calculation.h"
#include "pickers/instances.h"
#include "platform/clock.h"
#include "storage/return_files.h"

namespace corv {

namespace {

// Connects the form handlers' hooks to the user interface and the files.
void bindFormEnv(Program& p) {
  FormEnv& env = p.env;
  env.field = &p.ctx.current;
  env.entry = &p.ctx.fieldEntry;
  env.getPreparer = [&p](int number, std::string* name) {
    bool found = p.preparers.GetPrp(number);
    if (name) {
      std::string n(p.preparers.entry.text(preparer::kName, preparer::kNameWidth));
      size_t end = n.find_last_not_of(' ');
      n.erase(end == std::string::npos ? 0 : end + 1);
      *name = n;
    }
    return found;
  };
  env.selectorPrompt = [&p](int kind) {
    if (!p.ret.store || p.ctx.fields.empty()) return 0;
    const CurrentField& f = p.ctx.fields[0];
    SelectorScreen screen{p.con, p.ctx, *p.ret.store, p.records.screen, f.column, f.row};
    InstanceForm form{kind == 1 ? SelectorKind::kPerson : SelectorKind::kLetter,
                      p.env.state.instanceDescription.position,
                      p.env.state.instanceDescription.length};
    return selectorPrompt(screen, form);
  };
  env.setFieldEnterable = [&p](int field, bool on) {
    if (field >= 1 && field <= static_cast<int>(p.ctx.fields.size())) {
      p.ctx.fields[field - 1].input = on;
    }
  };
  env.closeReturn = [&p] { closeReturn(p); };
  env.deleteReturn = [&p] {
    p.ret.store.reset();
    p.env.store = nullptr;
    deleteReturnFile(p.ret.file);
    closeReturn(p);
  };
}

}  // namespace

Program::Program(Backend& b, std::string dir)
    : backend(b), con(model, b), directory(std::move(dir)) {
  for (int i = 0; i < kCatalogueSize; ++i) {
    catalogue.entries[i].handler = handlerFor(*this, kCatalogueRows[i].handler);
    catalogue.entries[i].erasePrompt = erasePromptFor(kCatalogueRows[i].handler);
  }
  openMenu = [](Program& p) {
    return p.menu.runMenu([&p](const MenuItem& item) { return runMenuCommand(p, item); });
  };
  con.input.menuBarClick = [this](int row, int column) { return menu.menuClick(row, column); };
  chooseReturn = [](Program& p) { return corv::chooseReturn(p); };
  chooseSelector = [](Program& p, bool afterF2) { return corv::chooseSelector(p, afterF2); };
  completeCalculation = [](Program& p) { runCalculationScreen(p.env, p.con.video); };
  bindFormEnv(*this);
  env.edition = EditionInEffect();
  // The batch commands never start the main loop: the date Form 2210 compares its final
  // payment with is known from the start.
  const DateTime now = currentDateTime();
  today = formatDate(now.month, now.day, now.year);
  env.today = today;
}

}  // namespace corv
