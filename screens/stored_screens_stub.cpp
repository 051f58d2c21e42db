// Provisional stored screens, built at start-up from the catalogue rows until the screen
// compiler supplies the authored ones: each screen shows its title, and its field table
// has the catalogue's field and input counts laid out four to a row.
#include <array>
#include <mutex>
#include <vector>

#include "core/catalogue_table.h"
#include "screens/screen_text.h"
#include "screens/stored_screens.h"

namespace corv {

namespace {

class BitWriter {
 public:
  void put(int value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if ((pos_ & 7) == 0) bytes.push_back(0);
      if ((value >> i) & 1) bytes.back() |= static_cast<uint8_t>(0x80 >> (pos_ & 7));
      ++pos_;
    }
  }
  void extended(int v) {
    put(v / 4 - 32, 7);
    put(v % 4, 2);
  }
  std::vector<uint8_t> bytes;

 private:
  size_t pos_ = 0;
};

struct Built {
  std::vector<uint8_t> definition;
  std::vector<uint8_t> fields;
  StoredScreen stored{};
};

std::array<Built, kCatalogueSize>& built() {
  static std::array<Built, kCatalogueSize> screens = [] {
    std::array<Built, kCatalogueSize> out;
    for (int i = 0; i < kCatalogueSize; ++i) {
      const CatalogueRow& row = kCatalogueRows[i];
      Built& b = out[i];
      b.definition.push_back(row.fieldCount);
      for (size_t k = 0; k < 6; ++k) {
        b.definition.push_back(k < row.recordCode.size() ? row.recordCode[k] : ' ');
      }
      b.definition.push_back(0);
      BitWriter w;
      w.extended(208 + 3);
      w.extended(128 + 2);
      for (char c : row.title) w.put(static_cast<uint8_t>(c), 7);
      w.put(127, 7);
      b.definition.insert(b.definition.end(), w.bytes.begin(), w.bytes.end());
      for (int f = 0; f < row.fieldCount; ++f) {
        CurrentField cf;
        cf.column = 2 + (f % 4) * 19;
        cf.row = 5 + f / 4;
        cf.type = ftype::kWhole10;
        cf.slot = f + 1;
        cf.width = 9;
        cf.input = f >= row.fieldCount - row.inputCount;
        uint8_t bytes[5];
        encodeDescriptor(cf, bytes);
        b.fields.insert(b.fields.end(), bytes, bytes + 5);
      }
      b.stored = StoredScreen{b.definition.data(), b.definition.size(),
                              b.fields.empty() ? nullptr : b.fields.data()};
    }
    return out;
  }();
  return screens;
}

}  // namespace

const StoredScreen& storedScreen(int row) {
  return built()[row].stored;
}

}  // namespace corv
