#include "setup/order_blank.h"

#include <string>

#include "console/prompts.h"
#include "forms/arithmetic.h"
#include "forms/form_support.h"

namespace corv {

namespace {

// Sales tax rates are in hundredths of a percent.
constexpr Amount kRateScale = 10000;

bool inRange(Amount v, Amount low, Amount high) {
  return v >= low && v <= high;
}

Answer accepted(FormEnv& env, const FormRecord&) {
  if (!env.field || !env.entry) return Answer::kYes;
  Amount value = env.entry->enteredAmount;
  if (env.field->notify == order::kNotifyPayment) {
    if (!inRange(value, order::kFirstPayment, order::kLastPayment)) {
      env.ctx.errorMessage = kMustBe1Thru4;
    }
  } else if (env.field->notify == order::kNotifyDiskette) {
    if (!inRange(value, order::kFirstDiskette, order::kLastDiskette)) {
      env.ctx.errorMessage = kMustBe1Or2;
    }
  }
  return Answer::kYes;
}

}  // namespace

void ComputeOrderBlank(FormRecord& r, const SellerData& seller) {
  Amount subtotal = 0;
  Amount shipping = 0;
  Amount amended = 0;
  for (int k = 0; k < kOrderProductRows; ++k) {
    Amount quantity = r.slots[order::kQuantity + k];
    Amount amount = WrapAmount(int64_t{quantity} * seller.unitPrice[k]);
    r.slots[order::kAmount + k] = amount;
    subtotal = Sum(subtotal, amount);
    if (quantity != 0) shipping = seller.shippingFee;
  }
  for (int i = 0; i < kAmendedYears; ++i) {
    if (r.at(order::kAmendedYear + i) != 'Y') continue;
    amended = Sum(amended, seller.amendedFeePerYear);
    shipping = seller.shippingFee;
  }
  subtotal = Sum(subtotal, shipping, amended);
  bool taxed = r.text(order::kState, order::kStateWidth) == seller.state;
  Amount tax = taxed ? MulDivRound(seller.salesTaxRate, subtotal, kRateScale) : 0;
  r.slots[order::kAmendedAmount] = amended;
  r.slots[order::kShipping] = shipping;
  r.slots[order::kSubtotal] = subtotal;
  r.slots[order::kSalesTax] = tax;
  r.slots[order::kTotal] = Sum(subtotal, tax);
}

Answer orderBlankHandler(FormEnv& env, FormRecord& own, Event event) {
  static constexpr FormScreenParts kParts = {
      .compute = [](FormEnv&, FormRecord& r) { ComputeOrderBlank(r); }, .accepted = &accepted};
  return FormScreenEvent(env, own, event, kParts);
}

bool openOrderFile(Console& con, BlockFile& file) {
  // The name carries its own extension, so a missing file is created without the question.
  OpenStatus status = file.openReturnFile(kOrderFileName, [](const std::string&) { return true; });
  if (status == OpenStatus::kCantCreate) {
    messageBox(con, "Can't create file \"" + returnPath(kOrderFileName) + "\"");
    return false;
  }
  if (status == OpenStatus::kInUse) {
    messageBox(con, std::string(kOrderFileName) + " is in use by another program");
    return false;
  }
  if (status == OpenStatus::kNoAccess) {
    messageBox(con, "Can't open file \"" + returnPath(kOrderFileName) + "\"");
    return false;
  }
  return status == OpenStatus::kOpened || status == OpenStatus::kCreated;
}

}  // namespace corv
