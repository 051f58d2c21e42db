#include "core/record_io.h"

#include <algorithm>

namespace corv {

namespace {
std::string formatKey(std::string_view code) {
  std::string k(code.substr(0, 6));
  k.resize(6, ' ');
  return k;
}
bool isBlank(const FormRecord& r) {
  bool slots = std::all_of(r.slots.begin(), r.slots.end(), [](Amount a) { return a == 0; });
  bool text = std::all_of(r.strings.begin(), r.strings.end() - 1, [](char c) { return c == ' '; });
  return slots && text;
}
}  // namespace

int loadRecord(Program& p, FormRecord& r, std::string_view code) {
  std::string key = formatKey(code);
  std::copy(key.begin(), key.end(), r.key.begin());
  r.clear();
  r.loaded = true;
  auto it = p.ret.records.find(key);
  if (it == p.ret.records.end()) return 0;
  const auto& [slots, strings] = it->second;
  std::copy_n(slots.begin(), std::min(slots.size(), r.slots.size()), r.slots.begin());
  std::copy_n(strings.begin(), std::min(strings.size(), r.strings.size() - 1), r.strings.begin());
  r.exists = true;
  return 1;
}

void storeRecord(Program& p, FormRecord& r, int force) {
  if (!force && !r.modified) return;
  std::string key(r.key.data(), r.key.size());
  if (isBlank(r)) {
    p.ret.records.erase(key);
    r.exists = false;
  } else {
    p.ret.records[key] = {r.slots, std::vector<char>(r.strings.begin(), r.strings.end() - 1)};
    r.exists = true;
  }
  r.modified = false;
}

void eraseStoredRecord(Program& p, FormRecord& r) {
  p.ret.records.erase(std::string(r.key.data(), r.key.size()));
  r.clear();
}

void openReturn(Program& p, const std::string& name) {
  if (p.ret.name != name) p.ret.records.clear();
  p.ret.open = true;
  p.ret.name = name;
  loadRecord(p, p.records.taxpayer, "0010");
  p.ret.taxpayerSlotsWritten = p.records.taxpayer.slots;
  p.ret.taxpayerStringsWritten = p.records.taxpayer.strings;
}

void closeReturn(Program& p) {
  p.ret.open = false;
}

void saveTaxpayerIfChanged(Program& p) {
  if (!p.ret.open) return;
  FormRecord& t = p.records.taxpayer;
  if (t.slots == p.ret.taxpayerSlotsWritten && t.strings == p.ret.taxpayerStringsWritten) return;
  storeRecord(p, t, 1);
  p.ret.taxpayerSlotsWritten = t.slots;
  p.ret.taxpayerStringsWritten = t.strings;
}

void drawBanner(Program& p) {
  if (!p.ret.open) return;
  p.con.video.setAttribute(role::kNormal);
  p.con.video.writeAt(0, 2, "Tax return: " + p.ret.name, 80);
}

}  // namespace corv
