// The handler registry: which function answers each catalogue row's events. Forms add
// their handler here as they arrive; rows without one are placeholder screens.
#include "console/prompts.h"
#include "core/catalogue.h"
#include "core/main_loop.h"
#include "core/program.h"

namespace corv {

namespace {

int informationScreen(Program& p, int event) {
  if (event == ev::kEnter) return waitScreenKeys(p, 0);
  return 1;
}

int exitHandler(Program& p, int event) {
  if (event == ev::kEnter) return exitScreen(p, event);
  return 1;
}

}  // namespace

ScreenHandler handlerFor(Program& p, HandlerId id) {
  switch (id) {
    case HandlerId::kInformation:
      return [&p](int event) { return informationScreen(p, event); };
    case HandlerId::kExit:
      return [&p](int event) { return exitHandler(p, event); };
    default:
      return {};
  }
}

}  // namespace corv
