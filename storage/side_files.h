// Side files of a new installation: the default TOPTN.DAT (the default options, scrambled)
// and an empty TPREP.DAT (20 all-zero entries), as `corv92 --init` writes them into the
// working directory. An existing file is never overwritten.
#pragma once

#include <string>

namespace corv {

struct SideFilesResult {
  bool wroteOptions = false;    // TOPTN.DAT was missing and has been written
  bool wrotePreparers = false;  // TPREP.DAT was missing and has been written
  std::string error;            // empty on success, else what failed (with the system's reason)
};

SideFilesResult writeDefaultSideFiles(const std::string& directory = "");

}  // namespace corv
