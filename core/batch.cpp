#include "core/batch.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "core/program.h"
#include "core/record_io.h"
#include "forms/complete_calculation.h"
#include "forms/taxpayer.h"
#include "forms/warnings.h"
#include "platform/fatal_error.h"
#include "platform/headless_backend.h"
#include "storage/return_file_store.h"
#include "storage/return_files.h"

namespace corv {

namespace {

using nlohmann::json;

// A program with no screen and no keys: anything that waits for a key ends the command.
struct BatchProgram {
  explicit BatchProgram(const std::string& directory)
      : backend({}, "/dev/null"), program(backend, directory) {}
  HeadlessBackend backend;
  Program program;
};

// Opens an existing return without asking anything. create: make it when missing.
bool openBatchReturn(Program& p, std::string name, bool create, std::ostream& err) {
  // A file name from the shell ("SMITH.T92") names the return SMITH.
  if (name.size() > 4 && (name.ends_with(".T92") || name.ends_with(".t92"))) {
    name.resize(name.size() - 4);
  }
  if (!checkReturnName(name)) {
    err << "corv92: \"" << name << "\" is not a tax return name (1-8 characters, no path, "
        << "extension or spaces)\n";
    return false;
  }
  OpenStatus status =
      p.ret.file.openReturnFile(name, [create](const std::string&) { return create; });
  if (status == OpenStatus::kDeclined) {
    err << "corv92: no tax return \"" << name << "\"\n";
    return false;
  }
  if (status == OpenStatus::kCantCreate) {
    err << "corv92: can't create file \"" << returnPath(name) << "\"\n";
    return false;
  }
  p.ret.store = std::make_unique<ReturnFileStore>(p.ret.file);
  p.env.store = p.ret.store.get();
  p.ret.open = true;
  p.ret.name = name;
  LoadTaxpayer(p.env);
  return true;
}

// The buffer a record of this key is loaded into: the taxpayer record has its own size.
FormRecord& bufferFor(Program& p, const std::string& key) {
  return key.compare(0, 4, kTaxpayerCode) == 0 && key.substr(4) == "  " ? p.records.taxpayer
                                                                        : p.records.work2;
}

std::string trimmedText(const FormRecord& r) {
  std::string s(r.strings.begin(), r.strings.end() - 1);
  size_t end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}

void reportFatal(const FatalError& e, const std::string& name, std::ostream& err) {
  err << "corv92: " << name << ": " << e.what() << "\n";
}

}  // namespace

int batchCalc(const std::vector<std::string>& names, std::ostream& out, std::ostream& err,
              const std::string& directory) {
  if (names.empty()) {
    err << "corv92: calc needs the name of at least one tax return\n";
    return 2;
  }
  BatchProgram b(directory);
  Program& p = b.program;
  int status = 0;
  for (const std::string& name : names) {
    try {
      if (!openBatchReturn(p, name, false, err)) {
        status = 1;
        continue;
      }
      CompleteCalculation(p.env);
      SaveTaxpayerIfChanged(p.env);
      if (names.size() > 1) out << name << ":\n";
      for (const std::string& line : WarningLines(p.env.state.warnings)) out << line << "\n";
      closeReturn(p);
    } catch (const FatalError& e) {
      reportFatal(e, name, err);
      closeReturn(p);
      status = 1;
    } catch (const ScriptExhausted&) {
      err << "corv92: " << name << ": the calculation asked a question\n";
      closeReturn(p);
      status = 1;
    }
  }
  return status;
}

int batchDump(const std::string& name, std::ostream& out, std::ostream& err,
              const std::string& directory) {
  BatchProgram b(directory);
  Program& p = b.program;
  try {
    if (!openBatchReturn(p, name, false, err)) return 1;
    json records = json::object();
    for (const std::string& key : p.ret.store->keys("")) {
      FormRecord& r = bufferFor(p, key);
      p.ret.store->getRec(r, key);
      json slots = json::object();
      for (int i = 0; i < r.slotCount(); ++i) {
        if (r.slots[i] != 0) slots[std::to_string(i)] = r.slots[i];
      }
      records[key] = {{"slots", slots}, {"text", trimmedText(r)}};
    }
    closeReturn(p);
    out << json{{"records", records}}.dump(2) << "\n";
    return 0;
  } catch (const FatalError& e) {
    reportFatal(e, name, err);
    return 1;
  }
}

int batchLoad(const std::string& name, const std::string& jsonPath, std::ostream& err,
              const std::string& directory) {
  std::ifstream in(jsonPath);
  if (!in) {
    err << "corv92: can't read " << jsonPath << "\n";
    return 1;
  }
  json doc;
  try {
    doc = json::parse(in);
  } catch (const json::exception& e) {
    err << "corv92: " << jsonPath << ": " << e.what() << "\n";
    return 1;
  }
  if (!doc.is_object() || !doc.contains("records") || !doc["records"].is_object()) {
    err << "corv92: " << jsonPath << ": expected {\"records\": {...}}\n";
    return 1;
  }
  BatchProgram b(directory);
  Program& p = b.program;
  try {
    // Everything is checked before the return is touched.
    for (const auto& [key, rec] : doc["records"].items()) {
      std::string why;
      if (key.size() != 6) why = "a record key has six characters";
      FormRecord& r = bufferFor(p, key);
      if (why.empty() && !rec.is_object()) why = "a record is an object";
      if (why.empty() && rec.contains("slots")) {
        if (!rec["slots"].is_object()) why = "\"slots\" is an object";
        for (const auto& [slot, value] : rec["slots"].items()) {
          int n = -1;
          try {
            size_t used = 0;
            n = std::stoi(slot, &used);
            if (used != slot.size()) n = -1;
          } catch (...) {
          }
          if (n < 0 || n >= r.slotCount()) why = "slot " + slot + " is outside the record";
          if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN ||
              value.get<int64_t>() > INT32_MAX) {
            why = "slot " + slot + " is not a 32-bit whole number";
          }
        }
      }
      if (why.empty() && rec.contains("text")) {
        if (!rec["text"].is_string()) {
          why = "\"text\" is a string";
        } else {
          const std::string t = rec["text"].get<std::string>();
          if (static_cast<int>(t.size()) > r.stringSize() - 1) why = "\"text\" is too long";
          for (unsigned char c : t) {
            if (c < 32 || c >= 127) why = "\"text\" holds a character that is not printable";
          }
        }
      }
      if (!why.empty()) {
        err << "corv92: " << jsonPath << ": record \"" << key << "\": " << why << "\n";
        return 1;
      }
    }
    if (!openBatchReturn(p, name, true, err)) return 1;
    for (const auto& [key, rec] : doc["records"].items()) {
      FormRecord& r = bufferFor(p, key);
      p.ret.store->getRec(r, key);
      r.clear();
      if (rec.contains("slots")) {
        for (const auto& [slot, value] : rec["slots"].items()) {
          r.slots[std::stoi(slot)] = static_cast<Amount>(value.get<int64_t>());
        }
      }
      if (rec.contains("text")) {
        std::string t = rec["text"].get<std::string>();
        r.setText(1, t, static_cast<int>(t.size()));
      }
      r.modified = true;
      p.ret.store->putRec(r, 1);
    }
    closeReturn(p);
    return 0;
  } catch (const FatalError& e) {
    reportFatal(e, name, err);
    return 1;
  }
}

}  // namespace corv
