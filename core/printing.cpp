#include "core/printing.h"

#include "print/graphic_form1040.h"
#include "print/page_drawing.h"
#include "print/print_run.h"

namespace corv {

namespace {

PrintEnv printEnv(Program& p) {
  PrintEnv pe{p.env, p.con, p.options, p.preparers.entry};
  pe.loadPreparer = [&p](int n) { return p.preparers.isOpen() ? p.preparers.GetPrp(n) : n == 0; };
  pe.today = p.today;
  pe.returnSelected = p.ret.open;
  // Shown by the next screen that waits for keys, in a window the next key closes.
  pe.printedToFile = [&p](const std::string& name) {
    p.ctx.pendingLines = {printedToFileLine(name)};
  };
  return pe;
}

}  // namespace

int printCurrentGroup(Program& p) {
  PrintEnv pe = printEnv(p);
  GraphicForm1040 graphics(storedPageDrawing);
  if (graphicModeBuilt(PrinterSettings::fromOptions(p.options).graphicMode))
    pe.graphics = &graphics;
  return printScreenGroup(pe, p.catalogue.entries[p.ctx.screenIndex].row->prints);
}

int printWholeReturn(Program& p, PrintList which) {
  PrintEnv pe = printEnv(p);
  GraphicForm1040 graphics(storedPageDrawing);
  if (graphicModeBuilt(PrinterSettings::fromOptions(p.options).graphicMode))
    pe.graphics = &graphics;
  return printFormList(pe, which);
}

}  // namespace corv
