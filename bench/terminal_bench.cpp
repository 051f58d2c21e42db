// Presenting the screen through the terminal back end, with ncurses writing to a
// pseudo-terminal whose far end is read as fast as a terminal emulator would.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/terminal_backend.h"

namespace corv {
namespace {

class DrainedPty {
 public:
  DrainedPty() {
    winsize ws{kScreenRows, kScreenColumns, 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
    reader_ = std::thread([this] {
      char buf[65536];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 10) > 0 && read(master_, buf, sizeof buf) <= 0) break;
      }
    });
  }
  ~DrainedPty() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  int slave() const { return slave_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

// A data-entry screen as the program draws one: menu bar, version row, form text with
// amount fields, a framed box, key labels. `variant` changes every cell's character, and the
// field colours, so that presenting one variant after the other sends the whole screen.
ScreenModel formScreen(int variant) {
  ScreenModel m;
  auto text = [&](int col, int row) {
    int n = row * kScreenColumns + col;
    return static_cast<uint8_t>(variant ? 'a' + n % 26 : 'A' + n % 26);
  };
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenColumns; ++col) {
      uint8_t attr = 0x17;
      if (row == 0) attr = (col % 7 == 2) ? 0x74 : 0x70;
      if (row == 1) attr = 0x1F;
      if (row >= 3 && row <= 22 && col >= 60 && col < 72) attr = variant ? 0x1E : 0x71;
      if (row == 23) attr = 0x30;
      if (row == 24) attr = 0x07;
      m.at(col, row) = Cell{text(col, row), attr};
    }
  }
  // A framed box over the form.
  for (int row = 8; row <= 14; ++row) {
    for (int col = 20; col <= 50; ++col) {
      bool edge = row == 8 || row == 14 || col == 20 || col == 50;
      m.at(col, row) =
          Cell{edge ? static_cast<uint8_t>(variant ? 0xCD : 0xC4) : text(col, row), 0x4F};
    }
  }
  return m;
}

// The worst case: a new colour in every cell.
ScreenModel colourfulScreen(int variant) {
  ScreenModel m;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenColumns; ++col) {
      int n = row * kScreenColumns + col + variant;
      uint8_t ch = (n % 3 == 0) ? static_cast<uint8_t>(0xB0 + n % 48)
                                : static_cast<uint8_t>('A' + n % 26 + variant % 2 * 6);
      uint8_t attr = static_cast<uint8_t>(((n / 7 + variant) % 8) << 4 | ((n + variant) % 15 + 1));
      m.at(col, row) = Cell{ch, attr};
    }
  }
  return m;
}

void presentAlternately(benchmark::State& state, ScreenModel (*screen)(int)) {
  DrainedPty pty;
  TerminalBackend backend(TerminalOptions{pty.slave(), pty.slave(), "xterm-256color"});
  ScreenModel screens[2] = {screen(0), screen(1)};
  int i = 0;
  for (auto _ : state) {
    backend.present(screens[i]);
    i ^= 1;
  }
}

void BM_PresentFullyChangedScreen(benchmark::State& state) {
  presentAlternately(state, formScreen);
}
BENCHMARK(BM_PresentFullyChangedScreen)->Unit(benchmark::kMicrosecond);

void BM_PresentFullyChangedColourfulScreen(benchmark::State& state) {
  presentAlternately(state, colourfulScreen);
}
BENCHMARK(BM_PresentFullyChangedColourfulScreen)->Unit(benchmark::kMicrosecond);

void BM_PresentOneChangedCell(benchmark::State& state) {
  DrainedPty pty;
  TerminalBackend backend(TerminalOptions{pty.slave(), pty.slave(), "xterm-256color"});
  ScreenModel m = formScreen(0);
  backend.present(m);
  int i = 0;
  for (auto _ : state) {
    m.at(40, 12).ch = static_cast<uint8_t>('0' + (i++ % 10));
    backend.present(m);
  }
}
BENCHMARK(BM_PresentOneChangedCell)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corv
