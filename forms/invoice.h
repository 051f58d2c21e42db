// The client invoice (record "W080", screen INV): the paid preparer's bill for preparing
// the return, a fee and up to four further described charges with their total, and a
// short message to the client. It reads nothing of the return and carries nothing to it;
// the complete calculation visits it last and always writes it, so the printed total is
// that of the return's last calculation.
#pragma once

#include "forms/form_env.h"
#include "forms/form_module.h"
#include "model/record_codes.h"

namespace corv {

// Slots and string positions (from 1) of "W080".
namespace inv {
inline constexpr int kFee = 20;  // fee for preparing the return
inline constexpr int kFirstCharge = 21, kChargeCount = 4;
inline constexpr int kLastCharge = kFirstCharge + kChargeCount - 1;
inline constexpr int kTotal = 29;  // the fee and the further charges
// Charge c's description (0-3).
inline constexpr int kFirstChargeText = 201, kChargeTextWidth = 30;
inline constexpr int chargeTextOf(int c) {
  return kFirstChargeText + c * kChargeTextWidth;
}
// Message line m (0-4) to the client.
inline constexpr int kFirstMessage = 11, kMessageWidth = 35, kMessageCount = 5;
inline constexpr int messageOf(int m) {
  return kFirstMessage + m * kMessageWidth;
}
}  // namespace inv

// The compute alone, on f.
void ComputeInvoice(FormEnv& env, FormRecord& f);

// The screen's handler.
Answer invoiceHandler(FormEnv& env, FormRecord& own, Event event);

// The client invoice's module row.
inline constexpr FormModule kInvoiceModule = {
    .form = FormId::kInvoice,
    .recordCodes = {kInvoiceCode},
    .screens = {{{HandlerId::kInvoice, &invoiceHandler}}},
};

}  // namespace corv
