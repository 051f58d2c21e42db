#include <ostream>

#include "core/batch.h"

namespace corv {

int batchCheck(const std::string& name, std::ostream&, std::ostream& err, const std::string&) {
  err << "corv92: check " << name << ": not built yet\n";
  return 1;
}

int batchRepair(const std::string& name, std::ostream&, std::ostream& err, const std::string&) {
  err << "corv92: repair " << name << ": not built yet\n";
  return 1;
}

}  // namespace corv
