// The handler registry: which function answers each catalogue row's events. Forms add
// their handler here as they arrive; rows without one are placeholder screens.
#include "console/prompts.h"
#include "core/catalogue.h"
#include "core/main_loop.h"
#include "core/program.h"
#include "core/record_io.h"
#include "forms/complete_calculation.h"
#include "forms/earned_income_credit.h"
#include "forms/form1040.h"
#include "forms/other_income.h"
#include "forms/schedule_a.h"
#include "forms/schedule_b.h"
#include "forms/schedule_c.h"
#include "forms/schedule_d.h"
#include "forms/schedule_se.h"
#include "forms/taxpayer.h"
#include "forms/w2.h"
#include "setup/colour_setup.h"
#include "setup/order_blank.h"
#include "setup/preparer_setup.h"
#include "setup/printer_setup.h"
#include "setup/setup_env.h"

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

// What the setup screens work with, and how they leave: as a screen without a record.
SetupEnv setupEnv(Program& p) {
  return SetupEnv{p.con,
                  p.ctx,
                  p.setupRecord,
                  p.options,
                  p.preparers,
                  p.directory,
                  [&p] { drawCurrentScreen(p); },
                  [&p] { applyColours(p); },
                  [&p](int flags) { drawKeys(p, flags); },
                  [&p](KeyCode k) { return leaveKeyWithoutRecord(p, k); },
                  [&p](std::string_view t) { return confirmYes(p, t) != 0; },
                  [&p] { closeReturn(p); },
                  {}};
}

}  // namespace

ScreenHandler handlerFor(Program& p, HandlerId id) {
  // A form handler works on the program's FormEnv.
  auto form = [&p](FormHandler h) -> ScreenHandler {
    return [&p, h](int event) { return h(p.env, event); };
  };
  switch (id) {
    case HandlerId::kInformation:
      return [&p](int event) { return informationScreen(p, event); };
    case HandlerId::kExit:
      return [&p](int event) { return exitHandler(p, event); };
    case HandlerId::kTaxpayer:
      return form(taxpayerHandler);
    case HandlerId::kForm1040Page1:
      return form(form1040Page1Handler);
    case HandlerId::kForm1040Page2:
      return form(form1040Page2Handler);
    case HandlerId::kW2:
      return form(w2Handler);
    case HandlerId::kW2Summary:
      return form(w2TotalsHandler);
    case HandlerId::kOtherIncome:
      return form(otherIncomeHandler);
    case HandlerId::kEarnedIncomeCredit:
      return form(earnedIncomeCreditHandler);
    case HandlerId::kScheduleA:
      return form(scheduleAHandler);
    case HandlerId::kScheduleB1:
      return form(scheduleBInterestHandler);
    case HandlerId::kScheduleB2:
      return form(scheduleBDividendsHandler);
    case HandlerId::kScheduleB3:
      return form(scheduleBPartIIIHandler);
    case HandlerId::kPreparerSetup:
      return [&p](int e) {
        SetupEnv env = setupEnv(p);
        return preparerSetup(env, e);
      };
    case HandlerId::kPrinterSetup:
      return [&p](int e) {
        SetupEnv env = setupEnv(p);
        return printerSetup(env, e);
      };
    case HandlerId::kColourSetup:
      return [&p](int e) {
        SetupEnv env = setupEnv(p);
        return colourSetup(env, e);
      };
    case HandlerId::kScheduleC:
      return form(scheduleCHandler);
    case HandlerId::kScheduleSE:
      return form(scheduleSEHandler);
    case HandlerId::kScheduleDShortTerm:
      return form(scheduleDShortTermHandler);
    case HandlerId::kScheduleDLongTerm:
      return form(scheduleDLongTermHandler);
    case HandlerId::kScheduleDSummary:
      return form(scheduleDSummaryHandler);
    case HandlerId::kOrderBlank:
      return form(orderBlankHandler);
    case HandlerId::kCalculation:
      // The calculation screen is run by the main loop itself.
      return [](int) { return 1; };
    default:
      return {};
  }
}

}  // namespace corv
