#include "core/calculation_screen.h"

#include "forms/complete_calculation.h"
#include "platform/screen_model.h"

namespace corv {

void CalculationScreenWarnings::raised(const WarningList& list, int n, bool kept) {
  video_.setAttribute(role::kNormal);
  if (kept) {
    video_.writeAt(0, kWarningRowBase + list.count, WarningText(n), kScreenColumns);
  } else {
    video_.writeAt(0, kWarningsNotKeptRow, WarningsNotKeptText(list.notKept), kScreenColumns);
  }
}

int runCalculationScreen(FormEnv& env, Video& video) {
  CalculationScreenWarnings sink(video);
  return CompleteCalculation(env, sink);
}

}  // namespace corv
