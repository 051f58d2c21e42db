// The working directory of a fuzz target: one temporary directory per process, where each
// input is written before it is exercised; removed when the process ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace corv::exercise {

class FuzzDirectory {
 public:
  FuzzDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-fuzz-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~FuzzDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline const std::string& fuzzDirectory() {
  static const FuzzDirectory dir;
  return dir.path();
}

}  // namespace corv::exercise
