#include "screens/formats.h"

#include <cassert>

namespace corv {

int fieldLength(const CurrentField& field) {
  return field.numeric ? field.width + 1 : field.width;
}

std::string fieldPicture(const CurrentField& field) {
  std::string picture;
  const int decimals = field.decimals();
  if (decimals == 0) {
    picture = kWholePicture;
  } else {
    const size_t point = kDecimalPicture.find('.');
    picture = std::string(kDecimalPicture.substr(0, point + 1 + decimals)) + "-";
  }
  const size_t length = static_cast<size_t>(fieldLength(field));
  if (picture.size() < length) {
    picture.insert(0, length - picture.size(), ' ');
  } else {
    picture.erase(0, picture.size() - length);
  }
  if (!picture.empty() && picture[0] == ',') picture[0] = '#';
  return picture;
}

PictureText formatAmount(const CurrentField& field, int64_t value, bool showZero) {
  assert(field.numeric);
  if (value == 0 && !showZero) return {std::string(fieldLength(field), ' '), false};
  return formatPicture(fieldPicture(field), value);
}

PictureText formatField(const CurrentField& field, const FormRecord& record, bool showZero) {
  if (field.numeric) {
    assert(field.slot >= 0 && field.slot < record.slotCount());
    return formatAmount(field, record.slots[field.slot], showZero);
  }
  std::string text = fetchText(record, field.slot, field.width);
  for (char& c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) c = ' ';
  }
  return {text, false};
}

std::string fetchText(const FormRecord& record, int position, int width) {
  std::string text(width > 0 ? width : 0, ' ');
  for (int i = 0; i < width; ++i) {
    const int pos = position + i;
    if (pos >= 1 && pos < record.stringSize()) text[i] = record.at(pos);
  }
  return text;
}

void storeText(FormRecord& record, int position, int width, std::string_view text) {
  for (int i = 0; i < width; ++i) {
    const int pos = position + i;
    if (pos < 1 || pos >= record.stringSize()) continue;
    record.at(pos) = i < static_cast<int>(text.size()) ? text[i] : ' ';
  }
}

}  // namespace corv
