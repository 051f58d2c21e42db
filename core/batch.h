// The batch commands: the complete calculation of returns (`calc`), a return's records as
// JSON (`dump`) and records from JSON into a return (`load`). They run the same code as the
// screens, never wait for a key, and answer an exit status with a message on any error.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace corv {

// Each returns the exit status; messages go to err, results to out. directory: the working
// directory ("" = current).
int batchCalc(const std::vector<std::string>& names, std::ostream& out, std::ostream& err,
              const std::string& directory = "");
int batchDump(const std::string& name, std::ostream& out, std::ostream& err,
              const std::string& directory = "");
int batchLoad(const std::string& name, const std::string& jsonPath, std::ostream& err,
              const std::string& directory = "");

// `check NAME`: 0 when the return is sound (the engine's checks pass and no block is leaked),
// 1 with the problems on out otherwise. `repair NAME`: reclaims leaked blocks; a damaged
// return is salvaged record by record into a new file, the original kept beside it.
int batchCheck(const std::string& name, std::ostream& out, std::ostream& err,
               const std::string& directory = "");
int batchRepair(const std::string& name, std::ostream& out, std::ostream& err,
                const std::string& directory = "");

}  // namespace corv
