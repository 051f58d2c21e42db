// The fatal numbered storage errors (1000-1312), all in one table. The engine names an error
// by its enumerator; fatalFileError<E>(args...) formats the row's message printf-style with
// args, prefixes it with its number and "File I/O error ", and throws it as a FatalError
// carrying the number and the five-line explanation; whoever catches it shows both, closes
// the files and ends the program. The storage engine itself never draws and never exits.
//
// The messages are the system's own and never change. Two errors share a number (1211 is
// both the failed read and the failed write of a block); a file whose structure is found
// broken (a link out of range or back into its own chain, an index block with too many
// entries) is reported through fatalDamagedBlock as the failed read of that block.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/fatal_error.h"

namespace corv {

enum class FileError : uint8_t {
  kPreparerOpen,        // TPREP.DAT
  kFirstBlockSequence,  // GetRec
  kRecordKey,
  kSlotOutOfRange,
  kStringOverrun,
  kFinalLinkNotZero,
  kChainTooShort,  // SrRead
  kChainSequence,
  kChainKey,
  kPutBeforeGet,  // PutRec
  kRecordTooLarge,
  kEraseBeforeGet,  // EraRec
  kEraseKeyMissing,
  kEraseChainMismatch,
  kPreparerSeekRead,  // GetPrp / PutPrp
  kPreparerRead,
  kPreparerSeekWrite,
  kPreparerWrite,
  kOptionsOpen,  // TOPTN.DAT
  kOptionsFormat,
  kOptionsWrite,
  kBlockSeekWrite,  // recGet / recPut / recAllocate / recFree
  kBlockRead,
  kBlockWrite,
  kBlockCrc,
  kAllocate,
  kFree,
};

struct FileErrorRow {
  FileError error;
  int number;
  const char* format;  // printf conversions: %d for an int, %s for a file name
};

inline constexpr FileErrorRow kFileErrors[] = {
    {FileError::kPreparerOpen, 1000, "Can't open Preparer File: \"%s\""},
    {FileError::kFirstBlockSequence, 1013, "G: sub-rec seq err"},
    {FileError::kRecordKey, 1014, "Key error in GetRec()"},
    {FileError::kSlotOutOfRange, 1015, "G: Num SS too large"},
    {FileError::kStringOverrun, 1016, "Str SS too large"},
    {FileError::kFinalLinkNotZero, 1017, "G: Final SrNext!=0"},
    {FileError::kChainTooShort, 1020, "U: Insuff sub-rec"},
    {FileError::kChainSequence, 1023, "U: Sub-rec seq err"},
    {FileError::kChainKey, 1024, "U: Unequal key"},
    {FileError::kPutBeforeGet, 1030, "P: GetRec() not called before PutRec()"},
    {FileError::kRecordTooLarge, 1031, "P: Num rec too large"},
    {FileError::kEraseBeforeGet, 1051, "GetRec() not called before EraRec()"},
    {FileError::kEraseKeyMissing, 1052, "keyDelete() error EraRec()"},
    {FileError::kEraseChainMismatch, 1053, "Sr.SrNext!=Nextp[0] in EraRec()"},
    {FileError::kPreparerSeekRead, 1060, "lseek() error %d in GetPrp()"},
    {FileError::kPreparerRead, 1061, "Error %d in GetPrp()"},
    {FileError::kPreparerSeekWrite, 1062, "lseek() error %d in PutPrp()"},
    {FileError::kPreparerWrite, 1063, "write() error %d in PutPrp()"},
    {FileError::kOptionsOpen, 1100, "CAN'T OPEN FILE FOR READING: \"%s\""},
    {FileError::kOptionsFormat, 1101, "INVALID FILE FORMAT \"%s\", %d, %d"},
    {FileError::kOptionsWrite, 1102, "ERROR WRITING FILE: \"%s\", %d"},
    {FileError::kBlockSeekWrite, 1210, "Can't lseek record %d in recPut()"},
    {FileError::kBlockRead, 1211, "Can't read record %d in recGet()"},
    {FileError::kBlockWrite, 1211, "Can't write record %d in recPut()"},
    {FileError::kBlockCrc, 1212, "CRC error in record %d in recGet()"},
    {FileError::kAllocate, 1310, "Can't allocate record in recAllocate()"},
    {FileError::kFree, 1312, "Can't free record %d in recFree()"},
};

inline constexpr std::array<std::string_view, 5> kFileErrorExplanation = {
    "In order to prevent incorrect results, data is thoroughly verified with",
    "checksums and other consistency tests.  File I/O has failed one of these",
    "checks.  This can be caused by power loss and other hardware failures.",
    "Even though some tax returns may still be accessible, it is recommended",
    "that any new returns be entered on a fresh installation of the program."};

constexpr const FileErrorRow& fileErrorRow(FileError e) {
  return kFileErrors[size_t(e)];
}

namespace file_error_detail {

constexpr bool rowsInOrder() {
  for (size_t i = 0; i < std::size(kFileErrors); ++i) {
    if (size_t(kFileErrors[i].error) != i) return false;
  }
  return std::size(kFileErrors) == size_t(FileError::kFree) + 1;
}
static_assert(rowsInOrder(), "one row per FileError, in enumerator order");

constexpr int conversions(const char* format) {
  int n = 0;
  for (const char* p = format; *p != '\0'; ++p) n += *p == '%';
  return n;
}

// Throws the numbered error with text, the row's message already formatted.
[[noreturn]] void throwFileError(const FileErrorRow& row, const char* text);

}  // namespace file_error_detail

// args fill the row's conversions in order; their number is checked when it compiles.
template <FileError E, typename... Args>
[[noreturn]] void fatalFileError(Args... args) {
  constexpr const FileErrorRow& row = fileErrorRow(E);
  static_assert(file_error_detail::conversions(row.format) == int(sizeof...(Args)),
                "the error's message takes a different number of values");
  if constexpr (sizeof...(Args) == 0) {
    file_error_detail::throwFileError(row, row.format);
  } else {
    char text[256];
    std::snprintf(text, sizeof text, row.format, args...);
    file_error_detail::throwFileError(row, text);
  }
}

// The file is damaged at block n: its structure cannot be followed from there.
[[noreturn]] inline void fatalDamagedBlock(int n) {
  fatalFileError<FileError::kBlockRead>(n);
}

}  // namespace corv
