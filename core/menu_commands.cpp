#include "core/menu_commands.h"

#include "console/prompts.h"
#include "core/main_loop.h"
#include "core/record_io.h"

namespace corv {

namespace {

// The printer type without graphics.
constexpr int kTextOnlyPrinter = 4;

int printWholeReturn(Program& p, MenuCommand which) {
  if (!p.ret.open) {
    messageBox(p.con, kMustSelectToPrint);
    return 0;
  }
  (void)which;
  if (p.printFullReturn) p.printFullReturn(p);
  return 1;
}

}  // namespace

int runMenuCommand(Program& p, const MenuItem& item) {
  ScreenContext& c = p.ctx;
  switch (item.command) {
    case MenuCommand::kGoTo: {
      int row = p.catalogue.find(item.argument);
      if (row < 0) return 0;
      c.screenIndex = row;
      return 1;
    }
    case MenuCommand::kAccessReturn:
      closeReturn(p);
      c.screenIndex = p.catalogue.find("TPI");
      c.mustSelectShown = false;
      return 1;
    case MenuCommand::kExit:
      c.exitRequested = true;
      return 1;
    case MenuCommand::kPrintCurrent: {
      const CatalogueEntry& e = p.catalogue.entries[c.screenIndex];
      if (!e.row->prints) {
        messageBox(p.con, kNoFormToPrint);
        return 0;
      }
      if ((e.kind() == 'S' || e.kind() == 'C') && !p.ret.open) {
        messageBox(p.con, kMustSelectToPrint);
        return 0;
      }
      if (p.printGroup) p.printGroup(p);
      return 1;
    }
    case MenuCommand::kPrintGraphic:
      if (p.printerType == kTextOnlyPrinter) {
        messageBox(p.con, kNoGraphics);
        return 0;
      }
      return printWholeReturn(p, item.command);
    case MenuCommand::kPrintFull:
    case MenuCommand::kPrintIrs:
    case MenuCommand::kPrintProof:
      return printWholeReturn(p, item.command);
    case MenuCommand::kAnotherInstance:
      if (c.enterAnswer == kEnterHasInstances) {
        p.con.input.pushKey(key::kF2);
        return 1;
      }
      messageBox(p.con, kOnlyOneInstance);
      return 0;
    case MenuCommand::kEraseRecord:
      return eraseRecord(p);
    case MenuCommand::kNextScreen:
      p.con.input.pushKey(key::kPageDown);
      return 1;
    case MenuCommand::kPreviousScreen:
      p.con.input.pushKey(key::kPageUp);
      return 1;
    case MenuCommand::kBack:
      p.con.input.pushKey(key::kF9);
      return 1;
    case MenuCommand::kManual:
    case MenuCommand::kSaveReturnAs:
    case MenuCommand::kDeleteReturn:
    case MenuCommand::kPrintManual:
      // These arrive with the return files, the manual viewer and printing.
      return 0;
  }
  return 0;
}

}  // namespace corv
