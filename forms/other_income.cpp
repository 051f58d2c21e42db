#include "forms/other_income.h"

#include <string_view>

#include "forms/cents.h"
#include "forms/form_support.h"
#include "forms/taxpayer_record.h"

namespace corv {

namespace {

std::string_view trimRight(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Rows 2-8 list more than the line can show.
bool moreRows(const FormRecord& f) {
  using namespace oi;
  for (int r = 1; r < kRows; ++r) {
    if (!isBlank(f.text(descriptionOf(r), kDescriptionWidth))) return true;
    if (f.slots[kFirstAmount + r] != 0) return true;
  }
  return false;
}

}  // namespace

bool ComputeOtherIncome(FormEnv& env, FormRecord& f) {
  using namespace oi;
  std::string_view description = trimRight(f.text(descriptionOf(0), kDescriptionWidth));
  bool attached =
      static_cast<int>(description.size()) > tpos::kLine22DescriptionWidth || moreRows(f);
  if (attached) description = kScheduleAttached;
  env.taxpayer().setText(tpos::kLine22Description, description, tpos::kLine22DescriptionWidth);

  f.slots[kTotal] = DollarsFromCents64(SumSlots64(f, kFirstAmount, kLastAmount));
  env.T(tslot::kOtherIncome) = f.slots[kTotal];
  return attached;
}

Answer otherIncomeHandler(FormEnv& env, FormRecord& own, Event event) {
  if (event == ev::kRecompute) return ComputeOtherIncome(env, own) ? Answer::kYes : Answer::kNo;
  return Answer::kYes;
}

}  // namespace corv
