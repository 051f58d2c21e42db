// What the build-time data compilers share: their command line (--output FILE.cpp or
// --check, then the sources), reading a source, and writing the generated file so that an
// interrupted build never leaves half a file behind.
#pragma once

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace corv {

struct CompilerArgs {
  std::string output;
  bool checkOnly = false;
  std::vector<std::string> sources;
};

// 0 when the arguments are usable; otherwise the usage was printed and the exit status is
// returned (2).
inline int parseCompilerArgs(int argc, char** argv, const char* tool, const char* extension,
                             CompilerArgs& args) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--output" && i + 1 < argc) {
      args.output = argv[++i];
    } else if (a == "--check") {
      args.checkOnly = true;
    } else if (!a.empty() && a[0] == '-') {
      std::cerr << tool << ": unknown option " << a << "\n";
      return 2;
    } else {
      args.sources.push_back(a);
    }
  }
  if ((args.output.empty() && !args.checkOnly) || args.sources.empty()) {
    std::cerr << "usage: " << tool << " --output FILE.cpp SOURCE" << extension << "...\n"
              << "       " << tool << " --check SOURCE" << extension << "...\n";
    return 2;
  }
  return 0;
}

inline bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

inline bool writeAtomically(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text) || !out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  return !ec;
}

}  // namespace corv
