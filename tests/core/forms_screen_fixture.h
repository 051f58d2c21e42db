// The forms' return in memory with a console beside it, for the screen-side code of the
// forms (the calculation screen, what a screen shows beside its fields), which draws.
#pragma once

#include "tests/forms/forms_fixture.h"
#include "tests/harness/headless_console.h"

namespace corv {

struct FormsScreenFixture : FormsFixture, harness::HeadlessConsole<> {};

}  // namespace corv
