// `check` and `repair`: the soundness of a return file, the reclaiming of blocks that
// interrupted writes leaked, and the salvage of a damaged return into a new file.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>

#include "core/batch.h"
#include "platform/fatal_error.h"
#include "storage/records.h"
#include "storage/return_check.h"
#include "storage/return_files.h"

namespace corv {
namespace {

void printReport(const std::string& name, const CheckReport& report, std::ostream& out) {
  for (const std::string& p : report.problems) out << name << ": " << p << "\n";
  if (!report.leaked.empty()) {
    out << name << ": " << report.leaked.size() << " leaked block"
        << (report.leaked.size() == 1 ? "" : "s") << " (corv92 repair reclaims them)\n";
  }
  if (report.sound()) out << name << ": sound, " << report.records << " records\n";
}

std::vector<uint8_t> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A free name beside the return for its damaged original.
std::string keptName(const std::string& path) {
  std::string kept = path + ".damaged";
  for (int i = 2; fileExists(kept); ++i) kept = path + ".damaged" + std::to_string(i);
  return kept;
}

// Every readable record of the damaged file at path goes into a new file under the
// return's name; the original is kept beside it under another name.
int salvageReturn(const std::string& path, const std::string& name, const std::string& damage,
                  const std::string& directory, std::ostream& out, std::ostream& err) {
  Salvage salvage = salvageRecords(readWhole(path));
  const std::string kept = keptName(path);
  if (!renameFile(path, kept)) {
    err << "corv92: can't rename " << path << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  out << name << ": " << damage << "\n" << name << ": the damaged file is kept as " << kept << "\n";
  BlockFile fresh(directory);
  try {
    if (!openBatchFile(fresh, name, true, AccessMode::kWrite, err)) return 1;
    for (SalvagedRecord& s : salvage.records) {
      s.record.loaded = true;
      std::copy(s.key.begin(), s.key.end(), s.record.key.begin());
      PutRec(fresh, s.record, true);
    }
  } catch (const FatalError& e) {
    err << "corv92: " << name << ": " << e.what() << "\n";
    return 1;
  }
  for (const std::string& note : salvage.notes) out << name << ": " << note << "\n";
  out << name << ": " << salvage.records.size() << " records salvaged\n";
  return salvage.notes.empty() ? 0 : 1;
}

}  // namespace

int batchCheck(const std::string& given, std::ostream& out, std::ostream& err,
               const std::string& directory) {
  const std::string name = batchReturnName(given, err);
  if (name.empty()) return 1;
  BlockFile file(directory);
  try {
    if (!openBatchFile(file, name, false, AccessMode::kRead, err)) return 1;
    CheckReport report = checkBlockFile(file);
    printReport(name, report, out);
    return report.sound() ? 0 : 1;
  } catch (const FatalError& e) {
    out << name << ": " << e.what() << " (corv92 repair salvages its records)\n";
    return 1;
  }
}

int batchRepair(const std::string& given, std::ostream& out, std::ostream& err,
                const std::string& directory) {
  const std::string name = batchReturnName(given, err);
  if (name.empty()) return 1;
  BlockFile file(directory);
  std::string damage;
  try {
    if (!openBatchFile(file, name, false, AccessMode::kWrite, err)) return 1;
    CheckReport report = checkBlockFile(file);
    if (report.sound()) {
      out << name << ": sound, nothing to repair\n";
      return 0;
    }
    if (report.problems.empty()) {
      file.freeBlocks(report.leaked);
      out << name << ": " << report.leaked.size() << " leaked blocks reclaimed\n";
      return checkBlockFile(file).sound() ? 0 : 1;
    }
    damage = report.problems.front();
  } catch (const FatalError& e) {
    damage = e.what();
  }

  // Damaged: the original stays open (its lock keeps others out) while its records are
  // salvaged.
  if (file.isOpen()) return salvageReturn(file.path(), name, damage, directory, out, err);
  const std::string path = existingReturnPath(directory, name);
  File raw;
  if (!raw.open(path, OpenMode::kReadWrite)) {
    err << "corv92: can't open " << path << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  if (!raw.tryLock(true)) {
    err << "corv92: return " << name << " is in use by another program\n";
    return 1;
  }
  return salvageReturn(path, name, damage, directory, out, err);
}

}  // namespace corv
