// The print commands as the screens and the menu start them: the running screen's print
// group (F4, "Current Form Only"), and the whole-return lists of the Print menu.
#pragma once

#include "core/program.h"
#include "print/print_forms.h"

namespace corv {

// 1 when the run reached its output (the screen must be drawn again), 0 otherwise.
int printCurrentGroup(Program& p);
int printWholeReturn(Program& p, PrintList which);

}  // namespace corv
