// Replays a fuzz target's seed corpus through its entry point, one input after the other,
// as an ordinary program built by any compiler: the inputs that once found a fault, and
// the seeds that reach every path, are checked on every test run, not only while someone
// fuzzes. Each argument is a file or a folder of inputs (taken in name order).
//
// A fault shows as it does under the fuzzer: the target aborts, crashes or throws; the
// input being replayed is named on standard error first. A hang is left to the test's
// timeout.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The input being replayed, for the crash report; a fixed buffer because a signal
// handler may not allocate.
char gCurrent[4096] = "";

void writeStderr(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void onFault(int sig) {
  writeStderr("fault while replaying ");
  writeStderr(gCurrent);
  writeStderr("\n");
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& given) {
  std::vector<std::filesystem::path> inputs;
  if (std::filesystem::is_directory(given)) {
    for (const auto& entry : std::filesystem::directory_iterator(given)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
  } else {
    inputs.push_back(given);
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, onFault);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS...\n", argv[0]);
    return 2;
  }
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::filesystem::exists(argv[i])) {
      std::fprintf(stderr, "no corpus %s\n", argv[i]);
      return 1;
    }
    for (const std::filesystem::path& input : inputsOf(argv[i])) {
      std::snprintf(gCurrent, sizeof gCurrent, "%s", input.c_str());
      std::ifstream in(input, std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
      try {
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: exception escaped: %s\n", gCurrent, e.what());
        return 1;
      } catch (...) {
        std::fprintf(stderr, "%s: exception escaped\n", gCurrent);
        return 1;
      }
      ++replayed;
    }
  }
  if (replayed == 0) {
    std::fprintf(stderr, "the corpus holds no inputs\n");
    return 1;
  }
  std::printf("%d inputs replayed\n", replayed);
  return 0;
}
