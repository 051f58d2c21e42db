// The batch commands: the complete calculation of returns (`calc`), a return's records as
// JSON (`dump`) and records from JSON into a return (`load`). They run the same code as the
// screens, never wait for a key, and answer an exit status with a message on any error:
// 0 success, 1 an error, 2 a command that cannot be read.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "storage/block_file.h"

namespace corv {

// What `calc` prints for each return: the summary line (adjusted gross income, taxable
// income, tax, refund or amount owed) and then the warnings, or only the warnings, or one
// JSON object a line: {"return": NAME, "lines": {"6e": ..., "7": ..., ... "65": ...},
// "warnings": [...]} with the Form 1040 lines by their numbers, in line order.
enum class CalcOutput { kSummary, kWarningsOnly, kJson };

// How `load` writes: kRecompute stores the records as given and then recomputes each one as
// its screen would (loaded, recomputed, left) in catalogue order, so forms the complete
// calculation does not visit carry their results as if typed; kAsIs stores them exactly as
// given (restoring a dump).
enum class LoadMode { kRecompute, kAsIs };

// Each returns the exit status; messages go to err, results to out. directory: the working
// directory ("" = current). A return is named as on the screens (1-8 characters, no path,
// extension or spaces); a trailing ".T92" is taken off.
int batchCalc(const std::vector<std::string>& names, std::ostream& out, std::ostream& err,
              const std::string& directory = "", CalcOutput output = CalcOutput::kSummary);
// Opens the return for reading only (shared with other readers): it never writes.
int batchDump(const std::string& name, std::ostream& out, std::ostream& err,
              const std::string& directory = "");
// Creates the return when it is missing. Everything in the file is checked before the return
// is touched: nothing is written when anything is refused. Records of an existing return
// that the file does not name are kept. Without the taxpayer record in the file, a load that
// changes the return's data marks it as needing a complete calculation.
int batchLoad(const std::string& name, const std::string& jsonPath, std::ostream& err,
              const std::string& directory = "", LoadMode mode = LoadMode::kRecompute);

// The return a command-line word names: the word itself, or without its ".T92" ("SMITH.T92"
// from the shell names SMITH). "" when it is not a return name, with the message on err.
std::string batchReturnName(const std::string& word, std::ostream& err);

// Opens the return name in file without asking anything (create: make it when missing).
// False, with the reason on err, when it is not open afterwards.
bool openBatchFile(BlockFile& file, const std::string& name, bool create, AccessMode mode,
                   std::ostream& err);

// Whether key (six characters) is one the program itself writes into a return: a form's
// record code from the screen catalogue with a selector its form allows (blank for a form
// with one instance, A-Z for letter instances, T or S for the taxpayer's and the spouse's),
// the taxpayer record, the calculation's warnings and the order blank's record.
bool isSystemRecordKey(std::string_view key);

// `check NAME`: 0 when the return is sound (the engine's checks pass and no block is leaked),
// 1 with the problems on out otherwise. `repair NAME`: reclaims leaked blocks; a damaged
// return is salvaged record by record into a new file, the original kept beside it.
int batchCheck(const std::string& name, std::ostream& out, std::ostream& err,
               const std::string& directory = "");
int batchRepair(const std::string& name, std::ostream& out, std::ostream& err,
                const std::string& directory = "");

}  // namespace corv
