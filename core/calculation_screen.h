// The calculation screen's side of the complete calculation: each warning written on its
// screen row the moment it is raised, so the screen always shows what the stored report
// will hold. The calculation itself only reports to a WarningSink.
#pragma once

#include "console/video.h"
#include "forms/form_env.h"
#include "forms/warnings.h"

namespace corv {

// Screen rows of the calculation screen: kept warning k (from 1) on row k + 2, the note
// about warnings not kept on the row below the key-label line.
inline constexpr int kWarningRowBase = 2;
inline constexpr int kWarningsNotKeptRow = 24;

class CalculationScreenWarnings : public WarningSink {
 public:
  explicit CalculationScreenWarnings(Video& video) : video_(video) {}
  void raised(const WarningList& list, int n, bool kept) override;

 private:
  Video& video_;
};

// The complete calculation on the calculation screen (whose text must already be drawn);
// the number of warnings kept in the report.
int runCalculationScreen(FormEnv& env, Video& video);

}  // namespace corv
