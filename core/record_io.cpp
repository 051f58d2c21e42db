#include "core/record_io.h"

#include <algorithm>
#include <memory>

namespace corv {

int loadRecord(Program& p, FormRecord& r, std::string_view code) {
  if (!p.ret.store) {
    std::string key = recordKeyText(code);
    std::copy(key.begin(), key.end(), r.key.begin());
    r.clear();
    r.loaded = true;
    return 0;
  }
  return p.ret.store->getRec(r, code);
}

void storeRecord(Program& p, FormRecord& r, int force) {
  if (p.ret.store) p.ret.store->putRec(r, force);
}

void eraseStoredRecord(Program& p, FormRecord& r) {
  if (p.ret.store) {
    p.ret.store->eraRec(r);
  } else {
    r.clear();
  }
}

void openReturn(Program& p, const std::string& name) {
  if (p.ret.name != name || !p.ret.store) p.ret.store = std::make_unique<MemoryRecordStore>();
  p.env.store = p.ret.store.get();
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
