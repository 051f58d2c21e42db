#include "core/catalogue.h"

namespace corv {

namespace {
std::string padFive(std::string_view name) {
  std::string s(name.substr(0, 5));
  s.resize(5, ' ');
  return s;
}
}  // namespace

std::string CatalogueEntry::code() const {
  return std::string(1, row->group) + padFive(row->name);
}

std::string CatalogueEntry::recordCode() const {
  return std::string(reinterpret_cast<const char*>(stored->definition + 1), 6);
}

Catalogue::Catalogue() {
  for (int i = 0; i < kCatalogueSize; ++i) {
    entries[i].row = &kCatalogueRows[i];
    entries[i].stored = &storedScreen(i);
  }
}

int Catalogue::find(std::string_view name) const {
  std::string want = padFive(name);
  for (int i = 0; i < kCatalogueSize; ++i) {
    if (padFive(entries[i].row->name) == want) return i;
  }
  return -1;
}

int Catalogue::pageIndex(int index) const {
  int n = 0;
  HandlerId id = entries[index].row->handler;
  while (index - n - 1 >= 0 && entries[index - n - 1].row->handler == id) ++n;
  return n;
}

}  // namespace corv
