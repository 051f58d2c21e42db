// Screen sources: the human-editable form of a stored screen (data/screens/NAME.scr), read,
// checked against its catalogue row and packed into the stored form that screen_text.h
// decodes. The screen compiler (tools/screenc) runs this at build time; the tests use it to
// compare every stored screen with its source.
//
// Reading never stops at the first fault: every fault found is added to the diagnostics as
// "FILE:LINE: message", and a source is usable only when none were added. The format itself
// is described in tools/screenc.cpp and data/screens/README.md.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/catalogue_table.h"

namespace corv {

// Rows 0-23 of the screen text, 80 characters each, blank where nothing is written.
using ScreenPicture = std::array<std::string, 24>;

struct SourceField {
  int line = 0;       // line of the field's entry in the field table
  int placeLine = 0;  // line that places it: its marker's picture row, or its entry
  int number = 0;     // from 1
  int column = 0;     // of the first character
  int row = 0;
  bool placed = false;  // placed by "at" rather than by a marker of the picture
  int type = -1;
  int width = -1;
  int slot = -1;  // numeric slot, or 1-based string position
  int notify = 0;
  bool input = false;
  bool upper = false;

  bool numeric() const { return type == 1 || (type >= 10 && type <= 19); }
  // Screen columns the field draws on: numeric fields add the sign column.
  int extent() const { return width + (numeric() ? 1 : 0); }
};

struct ScreenSource {
  std::string file;  // as named in diagnostics
  std::string name;
  int nameLine = 0;
  std::string record;
  int recordLine = 0;
  int fixedFields = 0;
  int fixedLine = 0;
  char inputMark = '_';
  char displayMark = '#';
  ScreenPicture picture;  // the fixed text only: field markers are blanked
  std::vector<SourceField> fields;
};

using Diagnostics = std::vector<std::string>;

// Reads a source; positions of marked fields come from the picture.
ScreenSource readScreenSource(std::string_view file, std::string_view text,
                              Diagnostics& diagnostics);

// Checks a source that was read without faults against the catalogue row it stands for.
void checkScreenSource(const ScreenSource& source, const CatalogueRow& row,
                       Diagnostics& diagnostics);

// The packed screen text of a picture (column, row and dot codes, ended by code 127).
// REQUIRES: every row is 80 printable characters.
std::vector<uint8_t> packScreenText(const ScreenPicture& picture);

// The 5 descriptor bytes of a field.
std::array<uint8_t, 5> packField(const SourceField& field);

struct CompiledScreen {
  std::vector<uint8_t> definition;  // field count, record code, 0, packed text
  std::vector<uint8_t> fieldTable;  // 5 bytes per field
  int fixedFields = 0;
};

// Reads, checks and packs one source for its catalogue row. The result is meaningful only
// when no diagnostics were added.
CompiledScreen compileScreenSource(std::string_view file, std::string_view text,
                                   const CatalogueRow& row, Diagnostics& diagnostics);

}  // namespace corv
