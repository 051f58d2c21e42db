// Return files: the file-level side of the tax return commands. Each return is one block
// file NAME.T92 in the working directory; a return name is 1 to 8 characters without ':',
// '\', '/', '.', a space or a control character, and is case-sensitive, while the extension of an
// existing file may be in either case. The list, the questions and the messages are the UI's; these
// functions only look, copy and delete.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "storage/block_file.h"

namespace corv {

inline constexpr int kMaxListedReturns = 100;
inline constexpr size_t kReturnNameSize = 8;

// True when the name has 1 to 8 characters, none of them ':', '\', '/', '.', a space or a
// control character (codes below 32, and 127); otherwise the UI shows "DO NOT INCLUDE PATH,
// EXTENSION OR SPACES".
bool checkReturnName(std::string_view name);

struct ReturnList {
  std::vector<std::string> names;  // padded with spaces to 8 characters, ascending
  bool tooMany = false;            // "Too many tax return files, not all displayed"
};

// The returns in directory: every "*.T92" (either case) whose name is a valid return name,
// the first 100 found, sorted.
ReturnList gatherReturnNames(const std::string& directory = "");

// The existing file of a return name (".T92" or ".t92"), or "" when there is none.
std::string existingReturnPath(const std::string& directory, std::string_view name);

enum class CopyResult {
  kCopied,
  kCantOpen,  // "CAN'T OPEN FILE \"%s\" FOR WRITING"
  kIoError,   // "ERROR WHILE COPYING TAX RETURN FILE"
  kInUse      // the target is a return another program has open
};

// Copies the open return, block by block, to targetPath. The copy is written whole under
// a temporary name and then renamed over the target, so a failed copy leaves the target as
// it was; a target that another program holds open is never replaced. The open return
// stays open and unchanged.
// REQUIRES: file is open.
CopyResult copyReturnFile(const BlockFile& file, const std::string& targetPath);

// Closes the open return and deletes its file; false when the file could not be removed.
bool deleteReturnFile(BlockFile& file);

}  // namespace corv
