// Choosing the selector when a form with instances is entered without one: the screen's
// remembered selector, else the first stored instance, else (and after F2) the form's own
// selector prompt, with the screen-leaving keys acting as on any screen.
#pragma once

#include "core/program.h"

namespace corv {

// 1 when a selector was placed in ctx.key[5]; 0 when the user left the screen without
// one (screenIndex may have changed through Page Up, Page Down, F9 or the menu).
int chooseSelector(Program& p, bool afterF2);

}  // namespace corv
