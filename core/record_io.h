// Record input and output of the open return as the screens use it: load a record by
// key, store it when modified (or forced), erase it; open and close a return. Kept in
// memory until the return file takes over.
#pragma once

#include <string>
#include <string_view>

#include "core/program.h"

namespace corv {

// GetRec: 1 when a stored record was loaded, 0 when none exists (the buffer is then empty).
int loadRecord(Program& p, FormRecord& r, std::string_view code);
// PutRec: with force 0 writes only when modified; a blank record is removed.
void storeRecord(Program& p, FormRecord& r, int force);
// EraRec: removes the stored record and empties the buffer.
void eraseStoredRecord(Program& p, FormRecord& r);

// Opens (creating when new) the return of that name and loads its taxpayer record.
void openReturn(Program& p, const std::string& name);
// The open return is taken as closed.
void closeReturn(Program& p);
// Writes the taxpayer record when it changed since it was last written.
void saveTaxpayerIfChanged(Program& p);
// Row 2: the open return's banner line.
void drawBanner(Program& p);

}  // namespace corv
