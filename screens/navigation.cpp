/*
 * Moves cursorField among the input fields after the fixed ones, either by stepping through the
 * table with wrap-around or by comparing rows and columns in one scan. navigate picks the move for
 * a key and then takes the column arrived at as the goal, except after Up and Down. A click needs
 * two calls: fieldAt sets the field, then navigate with kFieldClick sets the goal.
 */
#include "screens/navigation.h"

#include <algorithm>
#include <cstdlib>

namespace corv {

// The smaller bound keeps field(n) inside the span when fieldCount is larger than the table.
int Navigator::count() const {
  return std::min(fieldCount, static_cast<int>(fields.size()));
}

bool Navigator::candidate(int n) const {
  return n > fixedFields && n >= 1 && n <= count() && field(n).input;
}

void Navigator::setGoalToCurrent() {
  if (hasCurrent()) goalColumn = field(cursorField).column;
}

bool Navigator::nextInputField() {
  if (fixedFields >= count()) return false;
  int n = cursorField;
  for (int step = 0; step < count(); ++step) {
    // Past the end, or before the first free field, the step lands on fixedFields + 1: with 2
    // fixed of 6 fields, 6 leads to 3. count() steps suffice to come round again, so a lone input
    // field finds itself.
    n = n >= count() || n < fixedFields ? fixedFields + 1 : n + 1;
    if (candidate(n)) {
      cursorField = n;
      return true;
    }
  }
  return false;
}

bool Navigator::previousInputField() {
  if (fixedFields >= count()) return false;
  int n = cursorField;
  for (int step = 0; step < count(); ++step) {
    n = n <= fixedFields + 1 || n > count() ? count() : n - 1;
    if (candidate(n)) {
      cursorField = n;
      return true;
    }
  }
  return false;
}

bool Navigator::firstInputField() {
  const int before = cursorField;
  // Standing on the last field makes the first step of nextInputField wrap to fixedFields + 1;
  // before is put back when no input field exists.
  cursorField = count();
  if (!nextInputField()) {
    cursorField = before;
    return false;
  }
  setGoalToCurrent();
  return true;
}

bool Navigator::lastInputField() {
  const int before = cursorField;
  cursorField = fixedFields + 1;
  if (!previousInputField()) {
    cursorField = before;
    return false;
  }
  setGoalToCurrent();
  return true;
}

KeyCode Navigator::fieldAt(int row, int column) {
  for (int n = fixedFields + 1; n <= count(); ++n) {
    if (!candidate(n)) continue;
    const CurrentField& f = field(n);
    // The end column is exclusive and width leaves out a numeric field's sign column, so a click
    // on the sign does not hit the field.
    if (f.row == row && f.column <= column && column < f.column + f.width) {
      cursorField = n;
      return key::kFieldClick;
    }
  }
  return 0;
}

void Navigator::moveVertical(int goal, int direction) {
  if (!hasCurrent()) return;
  const int r0 = field(cursorField).row;
  // Best choices so far as (row distance key, column distance); strict comparison keeps the
  // field met first in table order on equal distances.
  int ahead = 0, aheadRow = 0, aheadColumn = 0;
  int wrap = 0, wrapRow = 0, wrapColumn = 0;
  for (int n = fixedFields + 1; n <= count(); ++n) {
    if (!candidate(n)) continue;
    const CurrentField& f = field(n);
    // Negative means the direction of travel. For Up (+1) from row 10, row 8 gives -2 and is
    // ahead, row 12 gives 2 and serves only for the wrap, and row 10 itself gives 0 and is
    // skipped.
    const int side = (f.row - r0) * direction;
    const int rowDistance = std::abs(f.row - r0);
    const int columnDistance = std::abs(f.column - goal);
    if (side < 0) {
      if (ahead == 0 || rowDistance < aheadRow ||
          (rowDistance == aheadRow && columnDistance < aheadColumn)) {
        ahead = n;
        aheadRow = rowDistance;
        aheadColumn = columnDistance;
      }
    } else if (side > 0) {
      if (wrap == 0 || rowDistance > wrapRow ||
          (rowDistance == wrapRow && columnDistance < wrapColumn)) {
        wrap = n;
        wrapRow = rowDistance;
        wrapColumn = columnDistance;
      }
    }
  }
  if (ahead != 0) {
    cursorField = ahead;
  } else if (wrap != 0) {
    cursorField = wrap;
  }
}

void Navigator::moveHorizontal(int direction) {
  if (!hasCurrent()) {
    direction > 0 ? firstInputField() : lastInputField();
    return;
  }
  const int c0 = field(cursorField).column;
  const int r0 = field(cursorField).row;
  int sameRow = 0, sameDistance = 0;
  int nextRow = 0, nextDistance = 0, nextColumn = 0;
  for (int n = fixedFields + 1; n <= count(); ++n) {
    if (!candidate(n)) continue;
    const CurrentField& f = field(n);
    if (f.row == r0) {
      const int along = (f.column - c0) * direction;
      if (along > 0 && (sameRow == 0 || along < sameDistance)) {
        sameRow = n;
        sameDistance = along;
      }
    } else if ((f.row - r0) * direction > 0) {
      // On the next row, the field farthest against the direction: the leftmost for TAB.
      const int rowDistance = std::abs(f.row - r0);
      // The sign lets one smallest-wins test serve both keys: for Shift-TAB, columns 5 and 40
      // become -5 and -40, so 40 wins.
      const int against = f.column * direction;
      if (nextRow == 0 || rowDistance < nextDistance ||
          (rowDistance == nextDistance && against < nextColumn)) {
        nextRow = n;
        nextDistance = rowDistance;
        nextColumn = against;
      }
    }
  }
  if (sameRow != 0) {
    cursorField = sameRow;
  } else if (nextRow != 0) {
    cursorField = nextRow;
  } else if (direction > 0) {
    firstInputField();
  } else {
    lastInputField();
  }
}

bool Navigator::navigate(KeyCode key) {
  switch (key) {
    case key::kTab:
      moveHorizontal(+1);
      break;
    case key::kShiftTab:
      moveHorizontal(-1);
      break;
    case key::kEnter:
      nextInputField();
      break;
    case key::kUp:
      // Returning here skips setGoalToCurrent, so repeated Up or Down keeps aiming at the column
      // it started from.
      moveVertical(goalColumn, +1);
      return true;
    case key::kDown:
      moveVertical(goalColumn, -1);
      return true;
    case key::kCtrlEnd:
    case key::kCtrlPageDown:
      lastInputField();
      break;
    case key::kCtrlHome:
    case key::kCtrlPageUp:
      firstInputField();
      break;
    case key::kFieldClick:
      break;
    default:
      return false;
  }
  setGoalToCurrent();
  return true;
}

}  // namespace corv
