#include "screens/navigation.h"

#include <gtest/gtest.h>

#include <vector>

namespace corv {
namespace {

struct Spot {
  int row, column;
  bool input = true;
  int width = 5;
};

// A screen's field table and the navigation state the data-entry loop keeps.
class Screen {
 public:
  explicit Screen(std::vector<Spot> spots, int fixed = 0) : fixedFields(fixed) {
    for (const Spot& s : spots) {
      CurrentField f;
      f.number = static_cast<int>(fields.size()) + 1;
      f.row = s.row;
      f.column = s.column;
      f.width = s.width;
      f.input = s.input;
      fields.push_back(f);
    }
    fieldCount = static_cast<int>(fields.size());
  }

  Navigator nav() { return Navigator{fields, cursorField, fieldCount, fixedFields, goalColumn}; }
  // Puts the cursor on field n with its column as the goal.
  void at(int n) {
    cursorField = n;
    goalColumn = fields[n - 1].column;
  }
  // The fields reached by pressing key repeatedly.
  std::vector<int> walk(KeyCode key, int presses) {
    std::vector<int> seen;
    for (int i = 0; i < presses; ++i) {
      EXPECT_TRUE(nav().navigate(key));
      seen.push_back(cursorField);
    }
    return seen;
  }

  std::vector<CurrentField> fields;
  int cursorField = 1;
  int fieldCount = 0;
  int fixedFields = 0;
  int goalColumn = 0;
};

// Two fields on row 5 and one on row 7, with a display field in between.
Screen threeFields() {
  return Screen({{5, 10}, {5, 40}, {6, 20, false}, {7, 38}});
}

TEST(Navigation, TabGoesAlongTheRowThenToTheNextRowAndWraps) {
  Screen s = threeFields();
  s.at(1);
  EXPECT_EQ(s.walk(key::kTab, 4), (std::vector<int>{2, 4, 1, 2}));
  EXPECT_EQ(s.goalColumn, 40);
  s.at(1);
  EXPECT_EQ(s.walk(key::kShiftTab, 4), (std::vector<int>{4, 2, 1, 4}));
}

TEST(Navigation, TabToTheNextRowTakesItsOutermostField) {
  Screen s({{5, 40}, {7, 38}, {7, 2}, {3, 60}, {3, 70}});
  s.at(1);
  EXPECT_EQ(s.walk(key::kTab, 1), (std::vector<int>{3}));  // leftmost of row 7
  s.at(1);
  EXPECT_EQ(s.walk(key::kShiftTab, 1), (std::vector<int>{5}));  // rightmost of row 3
}

TEST(Navigation, UpAndDownTakeTheNearestRowAndTheColumnNearestTheGoal) {
  Screen s = threeFields();
  s.cursorField = 4;
  s.goalColumn = 38;
  EXPECT_EQ(s.walk(key::kUp, 1), (std::vector<int>{2}));
  s.cursorField = 4;
  s.goalColumn = 12;
  EXPECT_EQ(s.walk(key::kUp, 1), (std::vector<int>{1}));
  EXPECT_EQ(s.goalColumn, 12);
}

TEST(Navigation, VerticalMovesWrapToTheFarthestRow) {
  Screen s({{3, 10}, {9, 10}, {15, 12}, {15, 8}, {21, 10}});
  s.at(1);
  EXPECT_EQ(s.walk(key::kUp, 1), (std::vector<int>{5}));  // top to bottom
  EXPECT_EQ(s.walk(key::kDown, 1), (std::vector<int>{1}));
  // Equally near the goal: the field met first in table order.
  s.at(2);
  EXPECT_EQ(s.walk(key::kDown, 1), (std::vector<int>{3}));
}

TEST(Navigation, OneRowOfFields) {
  Screen s({{5, 10}, {5, 30}, {5, 50}});
  s.at(2);
  EXPECT_EQ(s.walk(key::kUp, 1), (std::vector<int>{2}));
  EXPECT_EQ(s.walk(key::kDown, 1), (std::vector<int>{2}));
  EXPECT_EQ(s.walk(key::kTab, 3), (std::vector<int>{3, 1, 2}));
}

TEST(Navigation, VerticalMovesKeepTheGoalColumn) {
  Screen s({{3, 40}, {5, 10}, {7, 10}, {7, 40}});
  s.at(1);
  EXPECT_EQ(s.walk(key::kDown, 2), (std::vector<int>{2, 4}));
  EXPECT_EQ(s.goalColumn, 40);
}

TEST(Navigation, EnterAndCtrlKeysFollowTableOrder) {
  // Table order differs from screen order: ENTER does not look at the geometry.
  Screen s({{9, 10}, {3, 10, false}, {5, 10}, {20, 4}});
  s.at(1);
  EXPECT_EQ(s.walk(key::kEnter, 3), (std::vector<int>{3, 4, 1}));
  EXPECT_EQ(s.walk(key::kCtrlEnd, 1), (std::vector<int>{4}));
  EXPECT_EQ(s.goalColumn, 4);
  EXPECT_EQ(s.walk(key::kCtrlHome, 1), (std::vector<int>{1}));
  EXPECT_EQ(s.goalColumn, 10);
  EXPECT_EQ(s.walk(key::kCtrlPageDown, 1), (std::vector<int>{4}));
  EXPECT_EQ(s.walk(key::kCtrlPageUp, 1), (std::vector<int>{1}));
  Navigator nav = s.nav();
  EXPECT_TRUE(nav.previousInputField());
  EXPECT_EQ(s.cursorField, 4);
}

TEST(Navigation, OtherKeysAreLeftToTheCaller) {
  Screen s = threeFields();
  s.at(2);
  for (KeyCode k : {key::kF2, key::kPageDown, key::kEsc, KeyCode{'a'}, key::kLeft}) {
    EXPECT_FALSE(s.nav().navigate(k));
    EXPECT_EQ(s.cursorField, 2);
  }
}

TEST(Navigation, ClicksHitInputFieldsOnly) {
  Screen s = threeFields();
  s.at(1);
  Navigator nav = s.nav();
  EXPECT_EQ(nav.fieldAt(5, 44), key::kFieldClick);  // last column of field 2
  EXPECT_EQ(s.cursorField, 2);
  EXPECT_EQ(nav.fieldAt(5, 45), 0);  // the sign column just right of it
  EXPECT_EQ(nav.fieldAt(6, 21), 0);  // a display field
  EXPECT_EQ(nav.fieldAt(5, 9), 0);
  EXPECT_EQ(s.cursorField, 2);
  EXPECT_TRUE(nav.navigate(key::kFieldClick));
  EXPECT_EQ(s.goalColumn, 40);
}

TEST(Navigation, FixedFieldsAreNeverEntered) {
  // Field 1 is the selector display at the top left of the screen.
  Screen s({{3, 0, true, 1}, {5, 10}, {7, 10}}, /*fixed=*/1);
  Navigator nav = s.nav();
  ASSERT_TRUE(nav.firstInputField());
  EXPECT_EQ(s.cursorField, 2);
  EXPECT_EQ(s.walk(key::kEnter, 2), (std::vector<int>{3, 2}));
  EXPECT_EQ(s.walk(key::kShiftTab, 1), (std::vector<int>{3}));
  EXPECT_EQ(s.walk(key::kTab, 1), (std::vector<int>{2}));
  EXPECT_EQ(s.walk(key::kUp, 1), (std::vector<int>{3}));
  EXPECT_EQ(s.walk(key::kDown, 1), (std::vector<int>{2}));
  EXPECT_EQ(nav.fieldAt(3, 0), 0);
  EXPECT_TRUE(nav.lastInputField());
  EXPECT_EQ(s.cursorField, 3);
}

TEST(Navigation, NoInputFields) {
  Screen s({{5, 10, false}, {7, 10, false}});
  Navigator nav = s.nav();
  EXPECT_FALSE(nav.firstInputField());
  EXPECT_FALSE(nav.nextInputField());
  EXPECT_FALSE(nav.lastInputField());
  EXPECT_EQ(s.cursorField, 1);
  // Every field fixed: nothing to move to either, and no step outside the table.
  Screen fixed({{5, 10}, {7, 10}}, /*fixed=*/2);
  EXPECT_FALSE(fixed.nav().firstInputField());
  EXPECT_FALSE(fixed.nav().previousInputField());
}

}  // namespace
}  // namespace corv
