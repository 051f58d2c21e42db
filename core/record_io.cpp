#include "core/record_io.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "console/prompts.h"
#include "forms/taxpayer.h"
#include "model/edition.h"
#include "pickers/return_list.h"
#include "storage/return_file_store.h"
#include "storage/return_files.h"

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

bool openReturn(Program& p, const std::string& name) {
  closeReturn(p);
  OpenStatus status = p.ret.file.openReturnFile(name, [&p](const std::string& path) {
    return yesNo(p.con, 18, "Tax return file \"" + path + "\" not found, create it") == 1;
  });
  switch (status) {
    case OpenStatus::kOpened:
    case OpenStatus::kCreated:
      break;
    case OpenStatus::kCantCreate:
      messageBox(p.con, "Can't create file \"" + returnPath(name) + "\"");
      return false;
    case OpenStatus::kDeclined:
      return false;
    case OpenStatus::kInUse:
      // Nothing was touched: the user picks another return or comes back later.
      messageBox(p.con, "RETURN " + name + " IS IN USE BY ANOTHER PROGRAM");
      return false;
    case OpenStatus::kNoAccess:
      messageBox(p.con, "CAN'T OPEN FILE \"" + returnPath(name) +
                            "\": " + std::strerror(p.ret.file.openErrno()));
      return false;
  }
  p.ret.store = std::make_unique<ReturnFileStore>(p.ret.file);
  p.env.store = p.ret.store.get();
  p.ret.open = true;
  p.ret.name = name;
  LoadTaxpayer(p.env);
  bool found = p.records.taxpayer.exists;
  if (!found) {
    int tpi = p.catalogue.find("TPI");
    if (tpi >= 0) p.ctx.screenIndex = tpi;
  }
  return true;
}

bool chooseReturn(Program& p) {
  closeReturn(p);
  bool chosen = runReturnList(p.con, p.directory,
                              [&p](const std::string& name) { return openReturn(p, name); });
  if (!chosen) {
    p.records.taxpayer.clear();
    return false;
  }
  drawBanner(p);
  return true;
}

void closeReturn(Program& p) {
  p.ret.open = false;
  p.env.store = nullptr;
  p.ret.store.reset();
  if (p.ret.file.isOpen()) p.ret.file.closeReturnFile();
}

void saveTaxpayerIfChanged(Program& p) {
  if (p.ret.open) SaveTaxpayerIfChanged(p.env);
}

// The final edition's mark closes the banner line, right-aligned on the 80 columns.
constexpr int kFinalMarkColumn = 80 - static_cast<int>(kFinalEditionMark.size());

void drawBanner(Program& p) {
  if (!p.ret.open) return;
  char line[96];
  std::string name = p.ret.name;
  name.resize(9, ' ');
  std::string taxpayer(p.records.taxpayer.text(kTaxpayerNamePosition, kTaxpayerNameWidth));
  std::snprintf(line, sizeof line, "%s  %-45.45s", name.c_str(), taxpayer.c_str());
  p.con.video.setAttribute(role::kNormal);
  p.con.video.writeAt(0, 2, line);
  if (p.env.edition == Edition::kFinal) {
    p.con.video.writeAt(kFinalMarkColumn, 2, std::string(kFinalEditionMark));
  }
}

}  // namespace corv
