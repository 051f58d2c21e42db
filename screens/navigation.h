// Field navigation: which field of a data-entry screen becomes current after a movement
// key or a click. Up and Down go to the geometrically nearest input field on the nearest
// row in that direction, keeping a goal column, and wrap to the farthest row on the other
// side; TAB and Shift-TAB go along the row and then to the start (end) of the next
// (previous) row, wrapping to the first (last) field; ENTER and the Ctrl keys follow the
// order of the field table. Only input fields after the screen's fixed fields are ever
// made current. No drawing: the data-entry loop owns the state and passes it in.
#pragma once

#include <span>

#include "platform/key_codes.h"
#include "screens/screen_text.h"

namespace corv {

struct Navigator {
  // The screen's decoded field table: fields[n - 1] is field n.
  std::span<const CurrentField> fields;
  int& cursorField;        // the current field, from 1
  const int& fieldCount;   // fields of the screen; at most fields.size() are looked at
  const int& fixedFields;  // fields 1..fixedFields are never made current
  int& goalColumn;         // the column vertical moves try to keep

  // Acts on a movement key (TAB, Shift-TAB, ENTER, Up, Down, Ctrl-Home, Ctrl-End,
  // Ctrl-Page Up, Ctrl-Page Down, a field click). Returns false for any other key, which
  // the caller then acts on itself.
  bool navigate(KeyCode key);

  // Table-order moves; each returns whether an input field exists. first and last also
  // set the goal column to the new field's column.
  bool firstInputField();
  bool lastInputField();
  bool nextInputField();
  bool previousInputField();

  // The mouse hit test: a click inside an input field (column <= c < column + width) makes
  // it current and gives key::kFieldClick; any other click gives 0.
  KeyCode fieldAt(int row, int column);

  // direction +1 moves up, -1 down. The goal column is not changed.
  void moveVertical(int goal, int direction);
  // direction +1 for TAB, -1 for Shift-TAB.
  void moveHorizontal(int direction);

 private:
  int count() const;
  // Whether field n (from 1) can be made current.
  bool candidate(int n) const;
  const CurrentField& field(int n) const { return fields[n - 1]; }
  bool hasCurrent() const { return cursorField >= 1 && cursorField <= count(); }
  void setGoalToCurrent();
};

}  // namespace corv
