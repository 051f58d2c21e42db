// A field's value as text: the columns and picture of a field, what it shows for its
// stored value, and its characters in the record's string area. Built on the number and
// date conversions (model/conversions.h), which every layer shares. Pure: nothing is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/conversions.h"
#include "model/form_record.h"
#include "screens/screen_text.h"

namespace corv {

// The number of screen columns a field occupies: a numeric field has a sign column after
// its width.
int fieldLength(const CurrentField& field);

// The picture a numeric field formats with: the last fieldLength characters of its type's
// picture, a leading comma turned into a digit place.
std::string fieldPicture(const CurrentField& field);

// What a numeric field shows for value: fieldLength characters, blank for 0 unless
// showZero is set.
// REQUIRES: field.numeric.
PictureText formatAmount(const CurrentField& field, int64_t value, bool showZero);

// What a field shows for its stored value in record: formatAmount of its slot for a numeric
// field, otherwise its characters from the string area with any character outside 32-126
// shown as a space.
// REQUIRES: a numeric field's slot lies inside record's slots.
PictureText formatField(const CurrentField& field, const FormRecord& record, bool showZero);

// width characters of record's string area from 1-based position; positions outside the
// string area read as spaces.
std::string fetchText(const FormRecord& record, int position, int width);
// Writes text into width characters from 1-based position: its characters, then spaces.
// Positions outside the string area (and its closing NUL) are left alone.
void storeText(FormRecord& record, int position, int width, std::string_view text);

}  // namespace corv
