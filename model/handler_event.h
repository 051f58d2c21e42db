// The events a screen's handler answers, and its answers, in one place: the events of a
// data-entry screen and its fields (evEnter to evErase), and those only the complete
// calculation sends (evCalcBegin to evCalcFinish). The numbers are the system's own; 6 is
// not used.
#pragma once

#include <cstdint>

namespace corv {

enum class Event : uint8_t {
  kEnter = 0,       // the screen starts; answers what kind of screen it is
  kSelect = 1,      // a form with instances: ask for the selector
  kLoaded = 2,      // the record was loaded (or is new)
  kRecompute = 3,   // compute the form from its record
  kAccepted = 4,    // a notify field's entry is about to be stored
  kMayLeave = 5,    // the screen is about to be left; kNo keeps the user on it
  kShowField = 7,   // a notify field is drawn
  kSaved = 8,       // the record was written
  kSaveWanted = 9,  // the record is about to be written; kNo when the handler saved it itself
  kErase = 10,      // the record is about to be erased; kNo refuses
  // Only the complete calculation sends these: before the instances of a form with
  // instances are visited (clear the form's carry slots), after each instance was loaded
  // (compute it and add its results), and after the last one (finish the carry slots).
  kCalcBegin = 11,
  kCalcInstance = 12,
  kCalcFinish = 13,
};

// The events by their short names (ev::kEnter).
namespace ev {
using enum Event;
}  // namespace ev

// A handler's answer. Every event but evEnter asks a yes-or-no question, and a handler
// answers kYes to every event it does not handle:
//   evSelect      was a selector placed in the key?
//   evMayLeave    may the screen be left? (kNo: the handler set the error message)
//   evShowField   should the loop draw the field? (kNo: the handler drew it itself)
//   evSaveWanted  should the loop write the record? (kNo: the handler saved it itself)
//   evErase       may the record be erased?
// The other events' answers are not read. evEnter answers what kind of screen starts:
// kHasInstances or kTaxpayerScreen, anything else an ordinary form.
enum class Answer : uint16_t {
  kNo = 0,
  kYes = 1,
  kHasInstances = 2,   // the form has instances and needs a selector
  kTaxpayerScreen = 3  // the taxpayer screen, whose F2 chooses another return
};

}  // namespace corv
