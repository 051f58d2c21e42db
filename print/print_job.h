// PrintJob: what a form's print preparation routine works with while the print run prints
// one queue entry (one form instance): the program's record buffers and the open return's
// records, the layout interpreter that prints the sections of the form's layout, the print
// scratch areas, the current preparer entry, today's date, the current print-form row and
// print selector, and the run's switches.
//
// The run promises, before each call of a routine: PrintText is blank, PrintAmounts 0 and
// the fill character set for the instance's mode; PrintHeading holds the return's heading
// name and the taxpayer's social security number; the interpreter is positioned on the
// row's layout with nothing printed.
//
// A routine decides whether its form has anything to print, loads the records its layout
// is bound to (screen record f/F, the two work records g/G and h/H), fills the scratch
// areas and asks for sections; a compute it runs is handed the record it loaded. A routine
// that asks for no section prints nothing. Routines keep no state between calls and never
// write a record back.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "forms/form_env.h"
#include "model/form_record.h"
#include "print/layout.h"
#include "print/output.h"
#include "storage/record_store.h"

namespace corv {

struct PrintJob;

// A print preparation routine: one per print-form row.
using PreparationRoutine = void (*)(PrintJob& job);

// The five Schedule E totals the run collects when it groups the property letters by
// three (rents, royalties, mortgage interest, total expenses, depreciation); the sheet
// that prints last shows them.
inline constexpr int kScheduleETotalCount = 5;
using ScheduleETotals = std::array<Amount, kScheduleETotalCount>;

struct PrintJob {
  FormEnv& env;
  PrintOutput& output;
  LayoutInterpreter& interpreter;
  PrintScratch& scratch;
  // The current preparer entry (layout letters d/D).
  FormRecord& preparer;
  // GetPrp: loads preparer entry `number` into `preparer` (numbers outside 1-20 clear it);
  // true when the entry is in use or number is 0. Empty: no preparer file, the entry
  // stays clear.
  std::function<bool(int number)> loadPreparer = {};
  std::string today = "";  // "MM/DD/YY"
  // The options file's order code, printed on the order form (8 characters).
  std::string orderCode = "";

  // The queue entry being printed: its print-form row and selector (' ' for a form
  // without instances; a letter, or 'T'/'S', for one with).
  int row = 0;
  char selector = ' ';

  // The run's switches: Form 1040 pages print data only; they are drawn as graphics.
  bool dataOnly = false;
  bool graphic = false;
  // A graphic page is active for the entry being printed.
  bool graphicPageActive = false;

  ScheduleETotals scheduleETotals{};
  // The Schedule E sheet letters the run's grouping found among the stored properties, in
  // order: the first page counts its sheets from them.
  std::string scheduleESheets = "";

  // The open return. REQUIRES (all record operations): env.store is set.
  RecordStore& store() { return *env.store; }
  FormRecord& screen() { return env.records.screen; }
  FormRecord& work2() { return env.records.work2; }
  FormRecord& work3() { return env.records.work3; }
  FormRecord& taxpayer() { return env.records.taxpayer; }

  // F[n], slot n of the screen record; position p (1-based) of its string area.
  Amount& F(int n) { return screen().slots[n]; }
  char& position(int p) { return screen().at(p); }
  // T[n], slot n of the taxpayer record; taxpayer position p.
  Amount& T(int n) { return taxpayer().slots[n]; }
  char& taxpayerPosition(int p) { return taxpayer().at(p); }

  // PrintText[k], PrintAmounts[k], counted from 0 as the layouts address them.
  char& text(int k) { return scratch.PrintText[k]; }
  Amount& amount(int k) { return scratch.PrintAmounts[k]; }
  char fill() const { return scratch.fill; }
  // This instance prints data only (a Form 1040 page in a data-only run).
  bool instanceDataOnly() const { return interpreter.instance.dataOnly; }

  // GetRec: loads the record of code into the screen record or into `into`; true when it
  // exists (a missing record loads as empty).
  bool load(std::string_view code) { return load(screen(), code); }
  bool load(FormRecord& into, std::string_view code) { return store().getRec(into, code) != 0; }

  // Section k of the form's layout (0: a new form page and section 0); page start is
  // section -1, only the start of a new page.
  void printSection(int k) { interpreter.printSection(k); }
  void pageStart() { interpreter.printSection(-1); }
  // A form feed in the middle of a form (the W-2 worksheet's pages of two).
  void formFeed() { output.formFeed(); }
  // The run was stopped (Ctrl-Break, ESC); further sections print nothing.
  bool stopped() const { return output.stopped; }
};

}  // namespace corv
