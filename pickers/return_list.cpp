#include "pickers/return_list.h"

#include "console/prompts.h"
#include "pickers/list_window.h"
#include "storage/return_files.h"

namespace corv {

namespace {
std::string trimmed(std::string s) {
  size_t end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}
}  // namespace

bool checkReturnNameShown(Console& con, const std::string& name) {
  if (checkReturnName(name)) return true;
  messageBox(con, kBadReturnName);
  return false;
}

bool runReturnList(Console& con, const std::string& directory,
                   const std::function<bool(const std::string& name)>& open) {
  ReturnList files = gatherReturnNames(directory);
  if (files.tooMany) messageBox(con, kTooManyReturns);
  ListWindow w =
      pickList("  Tax return file name",
               "  or enter existing or new file name:  ", static_cast<int>(kReturnNameSize));
  w.fetch = [&files](int index) -> std::optional<std::string> {
    if (index < 0 || index >= static_cast<int>(files.names.size())) return std::nullopt;
    std::string name = files.names[index];
    name.resize(12, ' ');
    return name;
  };
  ListRun run(con, w);
  if (!run.openList()) run.centreMessage(kNoReturnsOnFile);
  for (;;) {
    if (run.listStep()) continue;
    KeyCode k = run.lastKey();
    if (k == key::kEsc) return false;
    if (k != key::kEnter) continue;
    std::string name = trimmed(run.typed());
    if (!name.empty() && !checkReturnNameShown(con, name)) {
      run.clearTyped();
      continue;
    }
    if (name.empty() && run.highlighted() < static_cast<int>(files.names.size())) {
      name = trimmed(files.names[run.highlighted()]);
    }
    if (name.empty()) continue;
    if (open(name)) return true;
    run.clearTyped();
  }
}

}  // namespace corv
