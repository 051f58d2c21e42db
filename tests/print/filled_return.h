// A filled return for the print tests and the print benchmark: a joint return of 1992 in
// a MemoryRecordStore, its two Form 1040 pages computed as the calculation computes them,
// marked as calculated.
#pragma once

#include "forms/form1040.h"
#include "forms/form_env.h"
#include "forms/taxpayer.h"
#include "forms/taxpayer_record.h"
#include "storage/record_store.h"

namespace corv::testing {

// The preparer the return names.
inline constexpr int kFilledReturnPreparer = 3;

// A joint return of 1992 with two children, wages, interest, dividends, a state refund,
// an early withdrawal penalty, estimated payments and a refund of which a part is applied
// to 1993; prepared by preparer 3. Both pages are computed as the calculation would.
inline void fillJointReturn(FormEnv& env, MemoryRecordStore& store) {
  FormRecord& t = env.records.taxpayer;
  t.setText(tpos::kName, "DOE JOHN AND MARY", tpos::kNameWidth);
  t.setText(tpos::kNameLine1, "JOHN Q. DOE", tpos::kNameLine1Width);
  t.setText(tpos::kNameLine2, "MARY R. DOE", tpos::kNameLine2Width);
  t.setText(tpos::kAddress, "1234 ELM STREET", tpos::kAddressWidth);
  t.setText(tpos::kCity, "SPRINGFIELD, IL 62704", tpos::kCityWidth);
  t.setText(tpos::kSsn, "123-45-6789", tpos::kSsnWidth);
  t.setText(tpos::kSpouseSsn, "987-65-4321", tpos::kSpouseSsnWidth);
  t.setText(tpos::kOccupation, "ENGINEER", tpos::kOccupationWidth);
  t.setText(tpos::kSpouseOccupation, "TEACHER", tpos::kSpouseOccupationWidth);
  t.at(tpos::kCampaignYou) = 'Y';
  t.at(tpos::kCampaignSpouse) = 'N';
  t.at(tpos::kFilingStatus) = '2';
  taxpayerHandler(env, *env.ctx.record, ev::kRecompute);
  env.T(tslot::kPreparer) = kFilledReturnPreparer;
  env.T(tslot::kWages) = 42000;
  env.T(tslot::kWages + kSpouse) = 31500;
  env.T(tslot::kFederalWithheld) = 7200;
  env.T(tslot::kFederalWithheld + kSpouse) = 4800;
  env.T(tslot::kTaxableInterest) = 1250;
  env.T(tslot::kTaxExemptInterest) = 300;
  env.T(tslot::kDividends) = 820;

  using namespace f1040a;
  FormRecord& front = env.records.work2;
  store.getRec(front, kFrontPageCode);
  front.at(kBox6a) = 'Y';
  front.at(kBox6b) = 'Y';
  front.setText(kFirstDependent, "SARAH DOE", kDependentNameWidth);
  front.setText(kFirstDependent + kDependentSsn, "111-22-3333", kDependentSsnWidth);
  front.setText(kFirstDependent + kDependentRelation, "DAUGHTER", kDependentRelationWidth);
  front.setText(kFirstDependent + kDependentMonths, "12", kDependentMonthsWidth);
  const int second = kFirstDependent + kDependentStride;
  front.at(kUnderAge1 + 1) = 'Y';
  front.setText(second, "TOM DOE", kDependentNameWidth);
  front.setText(second + kDependentRelation, "SON", kDependentRelationWidth);
  front.setText(second + kDependentMonths, "7", kDependentMonthsWidth);
  front.slots[kChildrenAtHome] = 2;
  front.slots[kStateRefunds] = 350;
  front.slots[kEarlyWithdrawal] = 45;
  env.ctx.record = &front;
  ComputeFrontPage(env, *env.ctx.record);
  store.putRec(front, 1);

  FormRecord& back = env.records.work2;
  store.getRec(back, kBackPageCode);
  back.at(f1040b::kDependent) = 'N';
  back.at(f1040b::kNoStandard) = 'N';
  back.slots[f1040b::kEstimatedPayments] = 1200;
  back.slots[f1040b::kWantApplied] = 200;
  env.ctx.record = &back;
  ComputeBackPage(env, *env.ctx.record);
  store.putRec(back, 1);
  env.ctx.record = &env.records.screen;
  t.at(tpos::kCalcMark) = kCalcCurrent;
  t.at(tpos::kCalculated) = kCalculatedOnce;
}

}  // namespace corv::testing
