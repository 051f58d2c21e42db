// The screen-loop hooks of the printer and colour setup screens, and the field helpers all
// the setup screens use. A pass draws the screen, lets the screen's setup handler copy the
// options into the screen record, then reads one field after another through the handler,
// moves between fields, offers the printer-type list on F2 where allowed, and when a key
// that leaves the screen comes after any change stores the screen back into the options and
// writes TOPTN.DAT before the key acts (so a menu command chosen then, a print run, uses
// what was typed). Leaving without a change writes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "model/handler_event.h"
#include "pickers/list_window.h"
#include "print/printer_types.h"
#include "setup/setup_env.h"

namespace corv {

// Events the setup loop sends to the screen's setup handler, with the field in
// ctx.current. Validation and the question whether to draw a field come from the field
// entry (its evAccepted and evShowField). The numbers are the loop's own.
enum class SetupEvent : uint8_t {
  kStart = 0,       // copy the options into the screen record
  kValidate = 4,    // check ctx.fieldEntry; reject by setting errorMessage
  kShowField = 7,   // may the field entry draw ctx.current? kNo: the handler drew it
  kStore = 9,       // copy the screen record back into the options
  kDrawField = 20,  // draw ctx.current
  kReadField = 21,  // read ctx.current into env.lastRead
};

// The events by their short names (setupev::kStart).
namespace setupev {
using enum SetupEvent;
}  // namespace setupev

// A setup screen's handler; kYes for the events it does not handle.
using SetupHandler = std::function<Answer(SetupEnv& env, SetupEvent event)>;

// Binds record to the screen and decodes the current row's field table into ctx.fields.
void bindSetupScreen(SetupEnv& env, FormRecord& record);
// Normal drawing and reading of field number (from 1), with handler as the screen's
// handler for evShowField and evAccepted (may be empty).
void drawSetupField(SetupEnv& env, int number, const SetupHandler& handler);
EntryResult readSetupField(SetupEnv& env, const CurrentField& field, const SetupHandler& handler);
// Sends kDrawField for every field.
void drawAllSetupFields(SetupEnv& env, const SetupHandler& handler);
// Redraws every field but the one being entered (ctx.current and ctx.fieldEntry are
// kept), for a
// validation that changed other fields or the colours.
void redrawOtherFields(SetupEnv& env, const SetupHandler& handler);
// Offers a key to field navigation; true when it was a movement key.
bool navigateSetup(SetupEnv& env, KeyCode key);
bool firstSetupInput(SetupEnv& env);

// While it lives, a click on an input field of the screen makes that field current.
class SetupHitTest {
 public:
  explicit SetupHitTest(SetupEnv& env);
  ~SetupHitTest();
  SetupHitTest(const SetupHitTest&) = delete;
  SetupHitTest& operator=(const SetupHitTest&) = delete;

 private:
  Input& in_;
};

// The printer-type list: the index of the chosen type after ENTER, nothing after ESC.
std::optional<int> pickPrinterType(Console& con);
// The list window pickPrinterType shows.
ListWindow printerTypeList();

// Replaces the printer settings of options by those of type: the four control codes
// (blank-padded to 15), the graphic mode and the name (blank-padded to 40).
void applyPrinterType(Options& options, const PrinterType& type);

// Runs the screen on the screen loop until a key leaves it.
void setupScreenLoop(SetupEnv& env, const SetupHandler& handler, bool allowPrinterTypes);

}  // namespace corv
