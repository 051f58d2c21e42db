#include "forms/arithmetic.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace corv {
namespace {

struct MulDivCase {
  Amount a, b, c, expected;
};

TEST(MulDivRoundTest, RoundsHalvesAwayFromZero) {
  const MulDivCase cases[] = {
      {75, 1, 1000, 0},     // 0.075
      {500, 1, 1000, 1},    // exactly one half rounds up
      {500, -1, 1000, -1},  // and down when negative
      {-500, 1, 1000, -1}, {-500, -1, 1000, 1},
      {499, 1, 1000, 0},   {1, 1, 3, 0},  // 1/3 stays 0 whatever the divisor's parity
      {2, 1, 3, 1},                       // 2/3
      {1, 1, 1, 1},                       // a divisor of 1 adds nothing
      {7, 3, 1, 21},       {5, 1, 9, 1},  // 5/9 > 1/2
      {4, 1, 9, 0},                       // 4/9 < 1/2
      {3, 1, 2, 2},                       // 1.5
      {0, 5, 7, 0},        {5, 0, 7, 0},
      {5, 7, 0, 0},        {150, 1000, 100, 1500},
  };
  for (const MulDivCase& c : cases) {
    EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.expected) << c.a << " x " << c.b << " / " << c.c;
  }
}

// A divisor the user typed may be 0 or negative (a mileage): there is nothing to share.
TEST(MulDivRoundTest, ADivisorOfZeroOrLessGivesZero) {
  const MulDivCase cases[] = {
      {10000, 6000, 0, 0},       {10000, 6000, -1, 0},
      {-500, 1, -1000, 0},       {INT_MAX, INT_MAX, INT_MIN, 0},
      {INT_MIN, INT_MIN, -1, 0},
  };
  for (const MulDivCase& c : cases) {
    EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.expected) << c.a << " x " << c.b << " / " << c.c;
  }
  EXPECT_EQ(MulDivRound64(310, 21474836300, -100), 0);
  EXPECT_EQ(MulDivRound64(310, 21474836300, INT64_MIN), 0);
}

TEST(MulDivRoundTest, DividesTheExactProductBeyond32Bits) {
  EXPECT_EQ(MulDivRound(2000000000, 3, 4), 1500000000);
  EXPECT_EQ(MulDivRound(INT_MAX, INT_MAX, INT_MAX), INT_MAX);
  EXPECT_EQ(MulDivRound(INT_MIN + 1, 2, 4), -1073741824);     // -1073741823.5
  EXPECT_EQ(MulDivRound(1999999999, 999, 1000), 1997999999);  // 1997999999.001
  EXPECT_EQ(MulDivRound64(310, 21474836300, 100), 66571992530);
}

TEST(ArithmeticTest, DollarsFromCentsRoundsHalvesAwayFromZero) {
  const std::pair<Amount, Amount> cases[] = {
      {149, 1}, {150, 2}, {-149, -1},          {-150, -2},          {0, 0},
      {49, 0},  {-49, 0}, {INT_MAX, 21474836}, {INT_MIN, -21474836}};
  for (auto [cents, dollars] : cases) EXPECT_EQ(DollarsFromCents(cents), dollars) << cents;
}

TEST(ArithmeticTest, RoundUpToTheNextMultiple) {
  EXPECT_EQ(RoundUpTo(1, 10), 10);
  EXPECT_EQ(RoundUpTo(0, 10), 0);
  EXPECT_EQ(RoundUpTo(10, 10), 10);
  EXPECT_EQ(RoundUpTo(2501, 2500), 5000);
  EXPECT_EQ(RoundUpTo(INT_MAX - 5, 10), WrapAmount(2147483650LL));  // kept as a slot keeps it
}

TEST(ArithmeticTest, MinMaxAndSigns) {
  EXPECT_EQ(MinAmount(-3, 2), -3);
  EXPECT_EQ(MaxAmount(-3, 2), 2);
  EXPECT_EQ(NonNegative(-1), 0);
  EXPECT_EQ(NonNegative(7), 7);
  EXPECT_EQ(AbsAmount(-7), 7);
  EXPECT_EQ(Sum(INT_MAX, 1), INT_MIN);  // wraps like a 32-bit slot, never undefined
  EXPECT_EQ(Diff(INT_MIN, 1), INT_MAX);
}

TEST(ArithmeticTest, SumAndClearSlotRanges) {
  FormRecord r(130, 769, true);
  for (int k = 0; k < 10; ++k) r.slots[k] = k;
  EXPECT_EQ(SumSlots(r, 2, 4), 9);
  EXPECT_EQ(SumSlots(r, 5, 5), 5);
  r.slots[129] = 100;
  EXPECT_EQ(SumSlots(r, 128, 129), 100);
  ClearSlots(r, 3, 8);
  EXPECT_EQ(SumSlots(r, 0, 9), 0 + 1 + 2 + 9);
}

// The field as PutAmountRight leaves it: the description, then the amount text at the end.
std::string line(std::string_view description, std::string_view amount, int width = 15) {
  std::string s(description);
  s.resize(width - amount.size(), ' ');
  return s + std::string(amount);
}

class PutAmountRightTest : public ::testing::Test {
 protected:
  std::string field(int width = 15) const { return std::string(r.text(85, width)); }
  void put(std::string_view description, Amount x, int width = 15) {
    r.setText(85, description, width);
    PutAmountRight(r, 85, width, x);
  }
  FormRecord r{130, 769, true};
};

TEST_F(PutAmountRightTest, WritesRightAlignedAfterTheDescription) {
  put("QPA", 1234);
  EXPECT_EQ(field(), line("QPA", "1,234."));
  put("QPA", -1234);
  EXPECT_EQ(field(), line("QPA", "(1,234.)"));
  put("QPA", 0);
  EXPECT_EQ(field(), line("QPA", ""));
}

TEST_F(PutAmountRightTest, KeepsTheMillionsDigit) {
  put("", 1234567);
  EXPECT_EQ(field(), line("", "1,234,567."));
  put("", INT_MAX, 23);
  EXPECT_EQ(field(23), line("", "2,147,483,647.", 23));
  // Too wide with commas for 15 characters: the digits alone still fit.
  put("", INT_MIN);
  EXPECT_EQ(field(), line("", "(2147483648.)"));
}

TEST_F(PutAmountRightTest, ReplacesTheAmountWrittenBefore) {
  put("QPA", 1234);
  PutAmountRight(r, 85, 15, 99);
  EXPECT_EQ(field(), line("QPA", "99."));
  PutAmountRight(r, 85, 15, -5);
  EXPECT_EQ(field(), line("QPA", "(5.)"));
  PutAmountRight(r, 85, 15, 0);
  EXPECT_EQ(field(), line("QPA", ""));
}

TEST_F(PutAmountRightTest, LeavesTheUsersTextAlone) {
  const std::string_view texts[] = {
      "SEE      ITEM2.",  // ends like an amount but is part of a word
      "NOTE          .",  // a lone point is no amount
      "ETC.",
  };
  for (std::string_view text : texts) {
    put(text, 0);
    EXPECT_EQ(field(), line(text, "")) << text;
  }
}

}  // namespace
}  // namespace corv
