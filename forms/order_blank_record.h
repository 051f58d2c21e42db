// The order blank's record "O010" (kept in TMISC.DAT, not in a tax return): the numeric
// slots and string positions its two screens, its handler and its printout address, and
// the seller's data the amounts are priced with. All money amounts are in cents.
#pragma once

#include <array>
#include <string_view>

#include "model/form_record.h"
#include "model/record_codes.h"

namespace corv {

inline constexpr std::string_view kOrderFileName = "TMISC.DAT";
inline constexpr const char* kEraseOrderBlank = "ERASE ORDER BLANK";

inline constexpr int kOrderProductRows = 5;
inline constexpr int kAmendedYears = 3;

// Slots and string positions (from 1) of the order blank record.
namespace order {
// Numeric slots.
inline constexpr int kQuantity = 0;  // kQuantity + k, product row k = 0-4
inline constexpr int kDiskette = 8;  // 1: 5 1/4-inch, 2: 3 1/2-inch
inline constexpr int kPayment = 9;   // 1 check, 2 money order, 3 and 4 the two card brands
inline constexpr int kAmount = 10;   // kAmount + k, product row k
inline constexpr int kAmendedAmount = 19;
inline constexpr int kShipping = 26;
inline constexpr int kSubtotal = 27;
inline constexpr int kSalesTax = 28;
inline constexpr int kTotal = 29;

// String positions (1-based) and widths.
inline constexpr int kAmendedYear = 1;  // kAmendedYear + i, 'Y' or 'N', for the years i = 0-2
inline constexpr int kState = 11;
inline constexpr int kStateWidth = 2;
inline constexpr int kCardNumber = 20;
inline constexpr int kCardNumberWidth = 20;
inline constexpr int kExpiration = 40;
inline constexpr int kExpirationWidth = 5;
inline constexpr int kName = 50;
inline constexpr int kNameWidth = 30;
inline constexpr int kAddress1 = 110;
inline constexpr int kAddress2 = 140;
inline constexpr int kAddressWidth = 30;
inline constexpr int kCity = 170;
inline constexpr int kCityWidth = 19;
inline constexpr int kZip = 190;
inline constexpr int kZipWidth = 10;
inline constexpr int kComments1 = 200;
inline constexpr int kComments2 = 270;
inline constexpr int kCommentsWidth = 66;

// The valid choices of the numbered fields.
inline constexpr Amount kFirstPayment = 1;
inline constexpr Amount kLastPayment = 4;
inline constexpr Amount kFirstDiskette = 1;
inline constexpr Amount kLastDiskette = 2;
}  // namespace order

// The seller's data. The product texts are printed by the layout "order_blank".
struct SellerData {
  std::array<Amount, kOrderProductRows> unitPrice;
  Amount amendedFeePerYear;
  Amount shippingFee;
  std::string_view state;  // orders shipped into this state pay sales tax
  Amount salesTaxRate;     // hundredths of a percent
};

inline constexpr SellerData kSeller = {
    {4900, 1500, 1000, 3900, 1200},  // program, manual, graphic forms, next year, newsletter
    1000,
    500,
    "CA",
    725,
};

}  // namespace corv
