#include "forms/invoice.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "forms/complete_calculation.h"
#include "forms_fixture.h"

namespace corv {
namespace {

using namespace inv;

class InvoiceTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    store.getRec(records.screen, kInvoiceCode);
    ctx.record = &records.screen;
  }
  Amount total(std::vector<Amount> charges) {
    for (size_t i = 0; i < charges.size(); ++i) records.screen.slots[kFee + i] = charges[i];
    invoiceHandler(env, records.screen, ev::kRecompute);
    return records.screen.slots[kTotal];
  }
};

TEST_F(InvoiceTest, TheTotalOfTheFeeAndTheCharges) {
  EXPECT_EQ(total({}), 0);
  EXPECT_EQ(total({150}), 150);
  EXPECT_EQ(total({150, 25, 10, 5, 40}), 230);
  EXPECT_EQ(total({150, 25, 0, 0, -20}), 155);  // a discount
  // Five entries of nine digits pass what a slot holds: the total stops at its largest.
  EXPECT_EQ(total({999999999, 999999999, 999999999, 999999999, 999999999}),
            std::numeric_limits<Amount>::max());
  EXPECT_EQ(total({-999999999, -999999999, -999999999, 0, 0}), std::numeric_limits<Amount>::min());
}

// The calculation visits the invoice last and writes it whatever it found, so a total
// stored stale is put right; an empty return gets no invoice, and a second calculation
// changes nothing.
TEST_F(InvoiceTest, TheCalculationStoresTheTotal) {
  CompleteCalculation(env);
  EXPECT_EQ(stored(kInvoiceCode), nullptr);

  std::vector<Amount> slots(130, 0);
  slots[kFee] = 150;
  slots[kFirstCharge + 1] = 35;
  slots[kTotal] = 999;
  store.records[recordKeyText(kInvoiceCode)] = {slots, "          THANK YOU"};
  CompleteCalculation(env);
  ASSERT_NE(stored(kInvoiceCode), nullptr);
  EXPECT_EQ(stored(kInvoiceCode)->slots[kTotal], 185);
  EXPECT_EQ(stored(kInvoiceCode)->strings, "          THANK YOU");

  expectSecondCalculationChangesNothing();
}

}  // namespace
}  // namespace corv
