// The order blank: the handler of its two screens (ORDER and ORD2), which prices the
// products ordered and validates the numbered choices, and the opening of its own block
// file TMISC.DAT, which holds the one record "O010" so the order blank does not depend on
// any tax return.
#pragma once

#include "console/console.h"
#include "forms/form_env.h"
#include "forms/form_module.h"
#include "forms/order_blank_record.h"
#include "storage/block_file.h"

namespace corv {

inline constexpr const char* kMustBe1Thru4 = "MUST BE 1 thru 4";
inline constexpr const char* kMustBe1Or2 = "MUST BE 1 or 2";

// The notify codes of the two numbered fields on the ORDER screen.
namespace order {
inline constexpr int kNotifyPayment = 1;
inline constexpr int kNotifyDiskette = 2;
}  // namespace order

// Prices the order in r: product amounts, amended-return amount, shipping (charged once
// when anything is ordered), subtotal, sales tax for the seller's own state, and total.
void ComputeOrderBlank(FormRecord& r, const SellerData& seller = kSeller);

// evEnter: sets the erase question; evRecompute: ComputeOrderBlank on the screen record;
// evAccepted: payment method 1-4, diskette size 1-2. Every other event answers kYes.
Answer orderBlankHandler(FormEnv& env, FormRecord& own, Event event);

// The order blank's module row: its own record in its own file.
inline constexpr FormModule kOrderBlankModule = {
    .form = FormId::kOrderBlank,
    .recordCodes = {kOrderBlankCode},
    .screens = {{{HandlerId::kOrderBlank, &orderBlankHandler, kEraseOrderBlank}}},
};

// Closes whatever file is open in file and opens TMISC.DAT in its directory, creating it
// without asking when it is missing. False (after "Can't create file" in the message box)
// when it cannot be created; no file is open then.
bool openOrderFile(Console& con, BlockFile& file);

}  // namespace corv
