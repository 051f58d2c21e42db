#include "core/first_start.h"

#include <unistd.h>

#include <climits>
#include <vector>

#include "console/prompts.h"
#include "core/program.h"
#include "platform/fatal_error.h"
#include "platform/files.h"
#include "setup/manual_file.h"
#include "storage/options_file.h"
#include "storage/preparer_file.h"
#include "storage/side_files.h"

namespace corv {

namespace {

// The question sits in the middle of the still empty screen.
constexpr int kOfferRow = 11;

std::string parentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string installedDefaultsFor(const std::string& programPath) {
  if (programPath.empty()) return "";
  std::string defaults = parentOf(parentOf(programPath)) + "/share/corv92";
  for (const char* name : {kOptionsFileName, kPreparerFileName}) {
    if (!fileExists(inDirectory(defaults, name))) return "";
  }
  return defaults;
}

std::string installedDefaults() {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  return installedDefaultsFor(std::string(path, size_t(n)));
}

void offerInstalledDefaults(Program& p) {
  if (p.installedDefaults.empty()) return;
  std::vector<std::string> missing;
  for (const char* name : {kOptionsFileName, kPreparerFileName}) {
    if (!fileExists(inDirectory(p.directory, name))) missing.push_back(name);
  }
  if (missing.empty()) return;
  std::string question =
      missing.size() == 1
          ? missing[0] + " not found, create it from the installed defaults"
          : missing[0] + ", " + missing[1] + " not found, create them from the defaults";
  if (yesNo(p.con, kOfferRow, question) != 1) return;
  std::string error = copyMissingSideFiles(p.installedDefaults, p.directory,
                                           {kOptionsFileName, kPreparerFileName, kManualFileName});
  if (!error.empty()) throw FatalError(error);
}

}  // namespace corv
