// PrintChannel: where the bytes of a printout go, either a print file or a printer port.
// Bytes pass unchanged (no translation of line ends) and are buffered; any failure to
// open, write or close is reported by the call's result and remembered, and after a
// failure further bytes are dropped.
//
// Printer ports 0-2 stand for LPT1-LPT3 (PRN is LPT1). The environment variable
// CORV92_LPT1 ... CORV92_LPT3 says where a port's bytes go:
//   unset or empty      the system's default print queue, spooled raw: the command
//                       "lp -o raw" reading the bytes on its standard input;
//   an existing path    a device or file, opened and appended to;
//   anything else       a command, split on blanks into its arguments.
// Commands are started directly (posix_spawn with an argument vector), never through a
// shell, so nothing in the variable or in any typed name becomes shell syntax. The
// command's standard output and error go to /dev/null (they would garble the screen);
// a command that cannot be started fails the open, and one that ends with a non-zero
// status fails the close.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

inline constexpr int kPrinterPortCount = 3;

class PrintChannel {
 public:
  PrintChannel() = default;
  ~PrintChannel();
  PrintChannel(const PrintChannel&) = delete;
  PrintChannel& operator=(const PrintChannel&) = delete;

  // Opens a print file for writing from the start (created or emptied) or for appending
  // (created when missing). Closes any channel held before.
  bool openFile(const std::string& path, bool append);
  // REQUIRES: 0 <= port < kPrinterPortCount.
  bool openPort(int port);

  bool isOpen() const { return fd_ >= 0; }
  bool failed() const { return failed_; }

  // Buffers the bytes; false once the channel has failed.
  bool write(const void* data, size_t count);
  bool put(uint8_t byte) {
    if (fd_ < 0 || failed_) return false;
    buffer_.push_back(byte);
    return buffer_.size() < kBufferSize || flush();
  }
  // Hands the buffered bytes to the system.
  bool flush();
  // Flushes, closes and, for a command, waits for it to end. True when all went well
  // (also when nothing was open).
  bool close();

  // The environment variable of a port ("CORV92_LPT1" for port 0).
  static std::string portVariable(int port);
  // What a port variable's value is split into when it names a command.
  static std::vector<std::string> splitCommand(std::string_view value);

 private:
  static constexpr size_t kBufferSize = 4096;

  bool spawn(const std::vector<std::string>& argv);
  bool writeAll(const uint8_t* data, size_t count);

  int fd_ = -1;
  pid_t child_ = -1;
  bool failed_ = false;
  std::vector<uint8_t> buffer_;
};

}  // namespace corv
