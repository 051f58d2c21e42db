// Side files: the default TOPTN.DAT (the default options, scrambled) and an empty TPREP.DAT
// (20 all-zero entries) of a new installation, as `corv92 --init` writes them into the
// working directory, and the one way every side file is rewritten.
//
// A side file is never rewritten in place. Its new contents go into a temporary file in the
// same directory, which is synced and renamed over the old name, and the directory is synced
// after the rename: whatever stops the program (a crash, a full disk, a failed write), the
// name holds either the old file whole or the new one whole. The new file keeps the old
// one's permission bits; a side file reached through a symbolic link is replaced where the
// link points, so the link stays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corv {

struct SideFilesResult {
  bool wroteOptions = false;    // TOPTN.DAT was missing and has been written
  bool wrotePreparers = false;  // TPREP.DAT was missing and has been written
  std::string error;            // empty on success, else what failed (with the system's reason)
};

// Writes the missing defaults; an existing file is never overwritten.
SideFilesResult writeDefaultSideFiles(const std::string& directory = "");

// The suffix a damaged side file is kept under when its default replaces it.
inline constexpr char kDamagedSuffix[] = ".damaged";

// Writes the default of fileName (TOPTN.DAT or TPREP.DAT, in any letter case) over the file
// of that name in directory. A file that was there is kept beside it as NAME.damaged (or
// NAME.damaged.2, .3 ... when that name is taken), so nothing the user had is lost. Returns
// "" on success, else what failed; on a failure the file of that name is as it was.
std::string replaceDefaultSideFile(const std::string& directory, const std::string& fileName);

// Replaces path by a file holding bytes, as described above. Returns "" on success, else
// "can't write PATH: REASON"; on a failure the file at path is untouched.
std::string writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

// Copies each file of names that directory `from` holds and directory `to` lacks (the
// defaults an installation provides, into a working folder); a file already in `to` is never
// overwritten. Each copy appears whole or not at all. Returns "" on success, else what
// failed; copied (when given) lists the names written.
std::string copyMissingSideFiles(const std::string& from, const std::string& to,
                                 const std::vector<std::string>& names,
                                 std::vector<std::string>* copied = nullptr);

// As replaceDefaultSideFile, for any side file whose default the caller supplies.
std::string replaceSideFile(const std::string& directory, const std::string& fileName,
                            const std::vector<uint8_t>& defaultBytes);

}  // namespace corv
