/*
 * Carries printout bytes to a file, a device or the standard input of a started command. openFile
 * or openPort sets fd_, put and write fill buffer_, and flush passes it on through writeAll.
 * failed_ stays set from the first failure until the next open, so a caller may print everything
 * and check just the result of close. For a command, close also collects its exit status.
 */
#include "platform/printer_port.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cassert>
#include <cstdlib>
#include <ctime>

extern char** environ;

namespace corv {

namespace {

constexpr const char* kDefaultQueue[] = {"lp", "-o", "raw"};

// Writing into a pipe whose reader has gone raises SIGPIPE, which would end the program.
// While a write is under way the signal is held back, and one it raised is taken off
// again, so the write simply fails with EPIPE.
class SigpipeHold {
 public:
  SigpipeHold() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE that was pending beforehand is not ours, so the destructor must leave it in place.
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &saved_);
  }
  ~SigpipeHold() {
    if (!wasPending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        // A zero timeout takes the pending signal without waiting. This must come before the old
        // mask returns, or the signal would be delivered at that moment.
        timespec none{};
        sigtimedwait(&pipe_, nullptr, &none);
      }
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }

 private:
  sigset_t pipe_;
  sigset_t saved_;
  bool wasPending_ = false;
};

bool namesExistingPath(const std::string& value) {
  struct stat st;
  return ::stat(value.c_str(), &st) == 0;
}

}  // namespace

PrintChannel::~PrintChannel() {
  close();
}

std::string PrintChannel::portVariable(int port) {
  // Ports count from 0 but the names from 1: port 2 gives "CORV92_LPT3".
  return "CORV92_LPT" + std::to_string(port + 1);
}

std::vector<std::string> PrintChannel::splitCommand(std::string_view value) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    size_t start = i;
    while (i < value.size() && value[i] != ' ' && value[i] != '\t') ++i;
    if (i > start) words.emplace_back(value.substr(start, i - start));
  }
  return words;
}

bool PrintChannel::openFile(const std::string& path, bool append) {
  close();
  // Reset after close, which may itself set the flag for the previous channel.
  failed_ = false;
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (append ? O_APPEND : O_TRUNC);
  fd_ = ::open(path.c_str(), flags, 0666);
  if (fd_ < 0) failed_ = true;
  buffer_.reserve(kBufferSize);
  return fd_ >= 0;
}

bool PrintChannel::openPort(int port) {
  assert(port >= 0 && port < kPrinterPortCount);
  close();
  failed_ = false;
  const char* value = std::getenv(portVariable(port).c_str());
  std::vector<std::string> argv;
  // A value of blanks alone counts as empty. Otherwise the whole value is first tried as a path,
  // so an existing name with spaces in it is not split into a command.
  if (value == nullptr || splitCommand(value).empty()) {
    argv.assign(std::begin(kDefaultQueue), std::end(kDefaultQueue));
  } else if (namesExistingPath(value)) {
    fd_ = ::open(value, O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) failed_ = true;
    return fd_ >= 0;
  } else {
    argv = splitCommand(value);
  }
  if (!spawn(argv)) failed_ = true;
  return !failed_;
}

bool PrintChannel::spawn(const std::vector<std::string>& argv) {
  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of other programs started; the dup2 below gives the
  // child its reading end as standard input.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // The child keeps no descriptor of the program (return files, the terminal's others).
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
  // The command starts with no signal held back and the usual actions of the signals the
  // program itself handles.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // Signals ignored by a program stay ignored in what it starts, so these are put back to their
  // default actions.
  for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> args;
  // These pointers refer into argv's strings, which must stay unchanged until the spawn returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[0]);
  // The parent's reading end is already closed here; if it stayed open, writing to a command that
  // has ended would fill the pipe and block instead of failing with EPIPE.
  if (rc != 0) {
    ::close(pipeFds[1]);
    return false;
  }
  fd_ = pipeFds[1];
  child_ = pid;
  return true;
}

bool PrintChannel::writeAll(const uint8_t* data, size_t count) {
  SigpipeHold hold;
  while (count > 0) {
    ssize_t n = ::write(fd_, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

bool PrintChannel::write(const void* data, size_t count) {
  if (fd_ < 0 || failed_) return false;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  buffer_.insert(buffer_.end(), bytes, bytes + count);
  // The bytes are added before the size check, so a large block grows the buffer past 4096 and
  // goes out in one flush.
  if (buffer_.size() >= kBufferSize) return flush();
  return true;
}

bool PrintChannel::flush() {
  if (fd_ < 0 || failed_) return !failed_;
  if (!buffer_.empty() && !writeAll(buffer_.data(), buffer_.size())) failed_ = true;
  // Emptied after a failure too, so the lost bytes are never sent again.
  buffer_.clear();
  return !failed_;
}

bool PrintChannel::close() {
  if (fd_ < 0) return !failed_;
  flush();
  if (::close(fd_) != 0 && errno != EINTR) failed_ = true;
  // For a command this close is its end of input, so it must precede the wait; otherwise both
  // sides could wait for each other forever.
  fd_ = -1;
  if (child_ > 0) {
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(child_, &status, 0);
    } while (r < 0 && errno == EINTR);
    // Death by a signal counts as failure, as does a non-zero status.
    if (r != child_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed_ = true;
    child_ = -1;
  }
  buffer_.clear();
  return !failed_;
}

}  // namespace corv
