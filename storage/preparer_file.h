// PreparerFile: TPREP.DAT, the 20 paid-preparer entries, and the preparer buffer with the
// current preparer number. The file is exactly 20 entries of 192 bytes, entry n (1-20) at
// offset (n-1)*192. An entry reads like a small record of 4 numeric slots and a 176-byte
// string area:
//    0  4  number: the entry's own preparer number; any other value marks it empty
//    4 12  three further slots, always 0
//   16 176 string area: self-employed 'Y'/'N' at position 1, firm name 3, firm address 33,
//          ZIP code 93, employer identification number 103, preparer's name 115, social
//          security number 140; blanks elsewhere and a NUL in the last byte
// The file stays open for the whole run; an all-zero file of 3840 bytes is a valid empty
// one. Errors 1000 and 1060-1063 end the program.
#pragma once

#include <string>

#include "model/form_record.h"
#include "platform/files.h"

namespace corv {

inline constexpr char kPreparerFileName[] = "TPREP.DAT";
inline constexpr int kPreparerCount = 20;
inline constexpr size_t kPreparerEntrySize = 192;
inline constexpr int kPreparerSlots = 4;
inline constexpr int kPreparerStringSize = 176;

// String positions (1-based) and widths of the entry's fields.
namespace preparer {
inline constexpr int kNumberSlot = 0;
inline constexpr int kSelfEmployed = 1;
inline constexpr int kFirmName = 3, kFirmNameWidth = 30;
inline constexpr int kFirmAddress = 33, kFirmAddressWidth = 30;
inline constexpr int kZipCode = 93, kZipCodeWidth = 10;
inline constexpr int kEmployerId = 103, kEmployerIdWidth = 12;
inline constexpr int kName = 115, kNameWidth = 25;
inline constexpr int kSsn = 140, kSsnWidth = 12;
}  // namespace preparer

class PreparerFile {
 public:
  // directory: where TPREP.DAT is ("" = current directory).
  explicit PreparerFile(std::string directory = "") : directory_(std::move(directory)) {}

  // Opens TPREP.DAT for reading and writing (error 1000).
  void openPreparerFile();
  void close() { file_.close(); }
  bool isOpen() const { return file_.isOpen(); }

  // Reads entry n into the buffer and makes n the current number; numbers outside 1-20
  // become 0, which clears the buffer. True when the buffer's number equals n afterwards:
  // an entry in use, or number 0. Errors 1060, 1061.
  bool GetPrp(int n);
  // Writes the buffer as the entry of the current number (errors 1062, 1063).
  void PutPrp();
  // Empties the buffer: number 0, a blank string area with its NUL.
  void ClearPrp() { entry.clear(); }

  FormRecord entry{kPreparerSlots, kPreparerStringSize, false};
  int current = 0;

 private:
  std::string directory_;
  File file_;
};

}  // namespace corv
