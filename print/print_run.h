// Print runs: printing a list of forms of the open tax return, each form as many times as
// it has stored instances, onto the printer, a file or the screen. A run asks the caution
// question, refuses to print forms that need a complete calculation while one is pending,
// lets the user choose the output, builds the queue of form instances (all pages of one
// instance together; Schedule E properties three to a sheet; the taxpayer's forms before
// the spouse's), settles whether the Form 1040 pages print data only or as graphics, and
// calls each row's preparation routine with the scratch areas reset. A run stops at a
// Ctrl-Break (printer and file) or ESC (screen pager, mount-form pause) and says so in the
// printout and on the screen; it reports a run that found nothing to print.
//
// The run writes no record back: preparation routines change only the loaded copies.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form_env.h"
#include "print/output.h"
#include "print/print_forms.h"
#include "print/print_job.h"
#include "storage/options_file.h"

namespace corv {

namespace print_message {
inline constexpr std::string_view kCautionLine1 =
    "CAUTION:  Do NOT submit printouts from this version to the IRS because it";
inline constexpr std::string_view kCautionLine2 =
    "is based on PRELIMINARY and LAST YEAR's IRS forms.  Continue  |Yes/|No? ";
// The caution question of each edition, and its second line as the batch print run
// answers it on stderr.
struct CautionLines {
  std::string_view line1;
  std::string_view line2;
  std::string_view answered;
};
inline constexpr std::array<CautionLines, kEditionCount> kCautions = {{
    {kCautionLine1, kCautionLine2,
     "is based on PRELIMINARY and LAST YEAR's IRS forms.  Continue  Yes/No? yes"},
    {"FINAL 1992 EDITION:  printouts use the final 1992 IRS forms and figures.",
     "Check every printed form before you file it.  Continue  |Yes/|No? ",
     "Check every printed form before you file it.  Continue  Yes/No? yes"},
}};
constexpr const CautionLines& CautionOf(Edition e) {
  return kCautions[EditionIndex(e)];
}
inline constexpr std::string_view kCalculationFirst = "CALCULATION MUST BE DONE BEFORE PRINTING";
inline constexpr std::string_view kNothingFound = "NO DATA RECORDS FOUND TO PRINT";
inline constexpr std::string_view kInProgress =
    "PRINTING NOW IN PROGRESS, CONTROL-BREAK TO STOP PRINTING";
inline constexpr std::string_view kStoppedInOutput = "\r\n*** PRINTING STOPPED BY OPERATOR ***\r\n";
inline constexpr std::string_view kStoppedLine1 =
    "PRINTING STOPPED WITH CONTROL-BREAK, PRESS ANY KEY";
inline constexpr std::string_view kStoppedLine2 = "(PRINTER MAY NOT STOP IMMEDIATELY)";
inline constexpr std::string_view kNoGraphicMemory = "INSUFFICIENT MEMORY FOR GRAPHIC PRINTOUT";
inline constexpr std::string_view kMustSelectReturn = "MUST SELECT A TAX RETURN IN ORDER TO PRINT";
inline constexpr std::string_view kNoForm = "THIS SCREEN HAS NO FORM TO PRINT";
inline constexpr std::string_view kNoGraphicPrinter =
    "GRAPHIC OUTPUT NOT AVAILABLE FOR CONFIGURED PRINTER";
}  // namespace print_message

// Drawing the Form 1040 pages as graphics. Without one, a page the run wants drawn prints
// as its data-only text page.
class GraphicPrinting {
 public:
  virtual ~GraphicPrinting() = default;
  // Starts graphic printing for the printer's graphic mode; false when there is not
  // enough memory for it.
  virtual bool start(GraphicMode mode, PrintOutput& output) = 0;
  // Begins page 1's or page 2's drawing; the interpreter's lines go to the page.
  virtual void startPage(int page, LayoutInterpreter& interpreter) = 0;
  // Draws the rest of the page and ejects it.
  virtual void finishPage(LayoutInterpreter& interpreter) = 0;
  // Puts the printer back into its plain font after a stop in the middle of a page.
  virtual void restorePlainFont() = 0;
  virtual void end() = 0;
};

// What a run needs of the program. The lead's program fills it from its own state.
struct PrintEnv {
  FormEnv& env;  // the record buffers, the open return (store null: none)
  Console& con;
  const Options& options;
  FormRecord& preparer;  // the current preparer entry
  // GetPrp on the preparer file (see PrintJob::loadPreparer); empty: none.
  std::function<bool(int number)> loadPreparer = {};
  std::string today = "";  // "MM/DD/YY"
  GraphicPrinting* graphics = nullptr;
  // False while a file that is not a return is open (the order blank's own).
  bool returnSelected = true;

  // The batch command answers what the screen asks: empty hooks use the screen.
  // The caution question: true to go on.
  std::function<bool()> askCaution = {};
  // A message that ends a run ("CALCULATION MUST BE DONE BEFORE PRINTING", ...).
  std::function<void(std::string_view)> showMessage = {};
  // Opens the output instead of asking for it: false when it could not be opened.
  std::function<bool(PrintOutput&)> openOutput = {};
  // Told the print file's name when a run wrote to a file (whole or stopped), so the user
  // learns where the printout went; empty: nobody is told.
  std::function<void(const std::string& name)> printedToFile = {};
};

// The line that says where a printout to a file went.
std::string printedToFileLine(const std::string& name);

// How a run ended.
enum class PrintOutcome {
  kRefused,    // a guard said why (THIS SCREEN HAS NO FORM ..., MUST SELECT ...)
  kCancelled,  // caution answered no, or no output chosen
  kNeedsCalculation,
  kPrinted,
  kNothingFound,
  kStopped,      // Ctrl-Break or ESC during the run
  kWriteFailed,  // the print file or port failed (reported in the message box)
  kNoMemory,
};

// One form instance to print: its print-form row and selector (' ' for a form without
// instances).
struct PrintQueueEntry {
  int row = 0;
  char selector = ' ';
  bool operator==(const PrintQueueEntry&) const = default;
};

// What queue building noticed about the listed rows.
struct QueueNotes {
  bool needsCalculation = false;
  bool has1040Page = false;
};

// Builds the queue of a list: single forms once; a form with instances once per stored
// instance, its later pages (the rows of the same instance entry that follow it in the
// list) right after each instance's first page; the taxpayer's 'T' before the spouse's
// 'S'; Schedule E instances as sheet letters of three properties, adding up the five
// totals (the screen record is used to load them).
std::vector<PrintQueueEntry> buildPrintQueue(PrintRows rows, FormEnv& env, Console& con,
                                             ScheduleETotals& totals, QueueNotes* notes);

// Schedule E property letters as sheet letters: 'A' + 3 * ((L - 'A') / 3), repeats dropped.
std::string scheduleESheets(std::string_view letters);

// The sheet letters of the queue's entries that print properties three to a sheet, in
// order and each once: what the first page of Schedule E counts its sheets from.
std::string groupedSheets(const std::vector<PrintQueueEntry>& queue);

// The Form 1040 pages of the printer type are drawn as graphics by default (LaserJet and
// DeskJet).
bool graphicByPrinterType(GraphicMode mode);

struct PrintSwitches {
  bool dataOnly = false;
  bool graphic = false;
};
// The switches of a run: data only when a Form 1040 page is listed and the output is not
// the screen; then the list, else the printer type, decides.
PrintSwitches settleSwitches(PrintList which, bool has1040Page, bool toScreen, GraphicMode mode);

// The run of a list. The order blank's list asks no caution and needs no open return.
PrintOutcome printList(PrintEnv& pe, PrintList which, PrintRows rows);

// The print commands. Both return 1 once the run reached its output (the screen must be
// drawn again) and 0 after a guard's message or a cancel, as the menu expects.
// "Current Form Only", F4 on a data-entry screen and on the calculation screen: the
// screen's print group as the catalogue names it (null: the screen has none).
int printScreenGroup(PrintEnv& pe, const char* groupName);
// "Full Tax Return", "Graphic Form 1040", "IRS Form 1040", "Proof Form 1040".
// REQUIRES: which is not kScreenGroup.
int printFormList(PrintEnv& pe, PrintList which);

}  // namespace corv
