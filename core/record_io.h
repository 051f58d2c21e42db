// The open return as the screens use it: loading a record by key, storing it when modified
// (or forced), erasing it; choosing, opening and closing the return; the current-return
// line on row 2.
#pragma once

#include <string>
#include <string_view>

#include "core/program.h"
#include "forms/taxpayer_record.h"

namespace corv {

// GetRec: 1 when a stored record was loaded, 0 when none exists (the buffer is then empty).
int loadRecord(Program& p, FormRecord& r, std::string_view code);
// PutRec: with force 0 writes only when modified; a blank record is removed.
void storeRecord(Program& p, FormRecord& r, int force);
// EraRec: removes the stored record and empties the buffer.
void eraseStoredRecord(Program& p, FormRecord& r);

// The tax return list: true when a return was chosen (and opened).
bool chooseReturn(Program& p);
// Opens the named return, creating it after the question when it is missing; loads its
// taxpayer record, and for a new return makes the taxpayer screen current. True when the
// return is now selected.
bool openReturn(Program& p, const std::string& name);
// The open return is taken as closed (its file is closed).
void closeReturn(Program& p);
// Writes the taxpayer record when it changed since it was last written.
void saveTaxpayerIfChanged(Program& p);
// Row 2: the current name padded to 9, two spaces, the taxpayer's name (45 characters).
void drawBanner(Program& p);

inline constexpr const char* kTaxpayerCode = kTaxpayerRecordCode;
inline constexpr int kTaxpayerNamePosition = tpos::kName;
inline constexpr int kTaxpayerNameWidth = tpos::kNameWidth;

}  // namespace corv
