#include "forms/supplemental.h"

#include <gtest/gtest.h>

#include <limits>

#include "forms_fixture.h"

namespace corv {
namespace {

using namespace supp;

class SupplementalTest : public ::testing::Test, public FormsFixture {
 protected:
  FormRecord& f() { return records.screen; }
  Amount& F(int n) { return records.screen.slots[n]; }
  void compute() { supplementalHandler(env, f(), ev::kRecompute); }
};

TEST_F(SupplementalTest, TheTotalIsInWholeDollars) {
  struct Case {
    const char* what;
    std::vector<Amount> cents;  // lines 1, 2, ...
    Amount total;
  };
  constexpr Amount kMax = std::numeric_limits<Amount>::max();
  const std::vector<Case> cases = {
      {"an empty statement", {}, 0},
      {"cents are added before rounding",
       {1049, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50},
       11},
      {"a negative line", {-15050, 5000}, -101},
      {"eighteen lines beyond 32 bits in cents", std::vector<Amount>(kLines, kMax),
       386547056},  // 18 x 2,147,483,647 cents
      {"the largest entries of every line", std::vector<Amount>(kLines, 999999999), 180000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f() = FormRecord(130, 769, true);
    for (size_t j = 0; j < c.cents.size(); ++j) F(kFirstAmount + static_cast<int>(j)) = c.cents[j];
    F(kTotal) = 77;
    compute();
    EXPECT_EQ(F(kTotal), c.total);
  }
}

// A statement is one of several lettered instances, listed by the form it is attached to
// and what it lists.
TEST_F(SupplementalTest, LetteredInstancesDescribedByFormAndDescription) {
  EXPECT_EQ(supplementalHandler(env, f(), ev::kEnter), Answer::kHasInstances);
  EXPECT_EQ(env.state.instanceDescription.position, kForm);
  EXPECT_EQ(env.state.instanceDescription.length, 55);
  ctx.key[5] = 'C';
  EXPECT_EQ(supplementalHandler(env, f(), ev::kLoaded), Answer::kYes);
  EXPECT_EQ(f().at(kSelector), 'C');
}

}  // namespace
}  // namespace corv
