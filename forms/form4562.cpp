#include "forms/form4562.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "forms/arithmetic.h"
#include "forms/form_support.h"

namespace corv {

namespace {

// The message of a business use percentage that is not a number from 0 to 100.
constexpr char kBadPercent[] = "PERCENTAGE MUST BE FROM 0 TO 100";
constexpr int kMaxPercent = 100;

// A total held at the bounds of a slot instead of wrapping around.
Amount Bounded(int64_t x) {
  constexpr int64_t lo = std::numeric_limits<Amount>::min();
  constexpr int64_t hi = std::numeric_limits<Amount>::max();
  return static_cast<Amount>(x < lo ? lo : (x > hi ? hi : x));
}

int64_t wideSum(const FormRecord& f, int first, int last) {
  int64_t s = 0;
  for (int n = first; n <= last; ++n) s += f.slots[n];
  return s;
}

// The answers that every screen of the form gives alike: the letter instances, and the
// instance description of the list (none unless the handler sets it).
Answer instanceEvent(FormEnv& env, FormRecord& own, Event event, InstanceDescription shown) {
  if (event == ev::kEnter) env.state.instanceDescription = shown;
  return SelectorEvent(env, own, event, kForm4562Module.selectorKind);
}

// A business use percentage as typed: blank, or a number from 0 to 100 with at most one
// point and an optional % sign after it.
bool validPercent(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return true;
  size_t e = text.find_last_not_of(' ');
  std::string_view t = text.substr(b, e - b + 1);
  if (t.back() == '%') t.remove_suffix(1);
  if (t.empty()) return false;
  int64_t whole = 0;
  bool point = false, digits = false, fraction = false;
  for (char c : t) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        fraction = fraction || c != '0';
      } else if ((whole = whole * 10 + (c - '0')) > kMaxPercent) {
        return false;
      }
    } else {
      return false;
    }
  }
  return digits && !(whole == kMaxPercent && fraction);
}

Answer percentAccepted(FormEnv& env) {
  if (env.field == nullptr || env.entry == nullptr) return Answer::kYes;
  if (env.field->notify == f4562b::kNotifyPercent && !validPercent(env.entry->displayText)) {
    env.ctx.errorMessage = kBadPercent;
  }
  return Answer::kYes;
}

}  // namespace

void ComputeForm4562Page1(FormRecord& f) {
  using namespace f4562a;
  Amount* s = f.slots.data();
  s[kMaximumLimit] = kMaximumDollarLimit;
  s[kThreshold] = kThresholdCost;
  s[kReduction] = NonNegative(Diff(s[kCost], s[kThreshold]));
  s[kDollarLimit] = NonNegative(Diff(s[kMaximumLimit], s[kReduction]));

  // A cost elected or carried over is never below 0.
  int64_t elected = NonNegative(s[kListedElected]);
  for (int r = 0; r < kPropertyRows; ++r) elected += NonNegative(s[kPropertyElected + r]);
  s[kElectedTotal] = Bounded(elected);
  s[kTentative] = MinAmount(s[kDollarLimit], s[kElectedTotal]);

  // A business with a loss has no income to take the deduction from.
  s[kIncomeLimit] = MinAmount(NonNegative(s[kIncomeLimitEntered]), s[kDollarLimit]);
  const int64_t available = int64_t{s[kTentative]} + NonNegative(s[kCarryoverFrom1991]);
  s[kSection179] = static_cast<Amount>(available < s[kIncomeLimit] ? available : s[kIncomeLimit]);
  s[kCarryoverTo1993] = Bounded(available - s[kSection179]);

  // Lines 14 and 15 in column (g), lines 16 to 19, and line 12.
  s[kTotal] = Bounded(wideSum(f, kFirstDeduction, kLastDeduction) + s[kSection179]);
}

void ComputeForm4562Listed(FormRecord& f) {
  using namespace f4562b;
  f.slots[kDepreciationTotal] = Bounded(wideSum(f, kDepreciation, kDepreciation + kRows - 1));
  f.slots[kElectedTotal] = Bounded(wideSum(f, kElected, kElected + kQualifiedRows - 1));
}

void ComputeForm4562Vehicles(FormRecord& f) {
  using namespace f4562c;
  for (int v = 0; v < kVehicles; ++v) {
    const int base = kVehicleStep * v;
    f.slots[base + kTotalMiles] = Bounded(wideSum(f, base + kBusinessMiles, base + kPersonalMiles));
  }
  f.slots[kAmortizationTotal] = Bounded(wideSum(f, kAmortization, kEarlierAmortization));
}

void CarryListedProperty(FormEnv& env, char letter, Amount depreciation, Amount elected) {
  if (env.store == nullptr) return;
  std::string key = recordKeyText(kForm4562Code);
  key[5] = letter;
  FormRecord& page1 = env.records.work2;
  env.store->getRec(page1, key);
  if (page1.slots[f4562a::kListedDepreciation] == depreciation &&
      page1.slots[f4562a::kListedElected] == elected) {
    return;
  }
  page1.at(f4562a::kSelector) = key[5];
  page1.slots[f4562a::kListedDepreciation] = depreciation;
  page1.slots[f4562a::kListedElected] = elected;
  ComputeForm4562Page1(page1);
  page1.modified = true;
  env.store->putRec(page1, 1);
}

Answer form4562Page1Handler(FormEnv& env, FormRecord& own, Event event) {
  switch (event) {
    case ev::kEnter:
    case ev::kSelect:
    case ev::kLoaded:
      return instanceEvent(env, own, event, {f4562a::kActivity, f4562a::kDescriptionWidth});
    case ev::kRecompute:
      ComputeForm4562Page1(own);
      return Answer::kYes;
    default:
      return Answer::kYes;
  }
}

Answer form4562ListedHandler(FormEnv& env, FormRecord& own, Event event) {
  switch (event) {
    case ev::kEnter:
    case ev::kSelect:
    case ev::kLoaded:
      // Part V has no description of its own: the list shows the letters alone.
      return instanceEvent(env, own, event, {});
    case ev::kRecompute:
      ComputeForm4562Listed(own);
      return Answer::kYes;
    case ev::kAccepted:
      return percentAccepted(env);
    case ev::kSaved:
      CarryListedProperty(env, own.key[5], own.slots[f4562b::kDepreciationTotal],
                          own.slots[f4562b::kElectedTotal]);
      return Answer::kYes;
    case ev::kErase:
      // The erased listed property leaves page 1 at once; the standard erase follows.
      CarryListedProperty(env, own.key[5], 0, 0);
      return Answer::kYes;
    default:
      return Answer::kYes;
  }
}

Answer form4562VehiclesHandler(FormEnv& env, FormRecord& own, Event event) {
  switch (event) {
    case ev::kEnter:
    case ev::kSelect:
    case ev::kLoaded:
      return instanceEvent(env, own, event, {});
    case ev::kRecompute:
      ComputeForm4562Vehicles(own);
      return Answer::kYes;
    default:
      return Answer::kYes;
  }
}

}  // namespace corv
