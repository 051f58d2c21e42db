// The single-line text editor every field, prompt and file-name entry is built on. It edits
// a buffer of a fixed length in place at the cursor position, in overwrite mode with the
// first key replacing the whole content, until ENTER or one of the caller's exit keys.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "console/input.h"
#include "console/video.h"

namespace corv {

// Edits buffer (padded with spaces to length) at the current cursor position. Mode letters:
// "u" changes typed letters to upper case. Exit keys end the edit like ENTER (input.lastKey
// tells which); ESC is an editing key unless listed. Returns whether the text was changed;
// when it was not, the buffer is left empty.
bool editLine(Video& video, Input& input, std::string& buffer, int length,
              std::span<const KeyCode> exitKeys, std::string_view mode);

// Draws the buffer padded to length at (column, row) in the current attribute and edits it
// there. Mode "t" removes trailing spaces afterwards; unless the mode has "n" the buffer is
// drawn again (padded) at the end.
bool editField(Video& video, Input& input, int column, int row, std::string& buffer, int length,
               std::span<const KeyCode> exitKeys, std::string_view mode);

}  // namespace corv
