#include "platform/terminal_backend.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/signals.h"
#include "platform/terminal_keys.h"

namespace corv {

namespace {

constexpr int kEscapeDelayMs = 25;
// How long a sequence ncurses did not know may take to arrive in full.
constexpr int kSequenceWaitMs = 50;
// Keys waiting beyond this are dropped: the original keyboard buffer held 15.
constexpr size_t kMaxQueued = 1024;
constexpr uint8_t kCtrlC = 3;
// Values read from ncurses in one go before the queue is looked at again.
constexpr int kMaxReadsAtOnce = 4096;
// Extended key numbers follow KEY_MAX; a terminfo entry defines a few hundred at most.
constexpr int kExtraKeyNumbers = 1024;
constexpr uint8_t kBlinkBit = 0x80;
constexpr char kEnlargeMessage[] = "Please enlarge the window to 80 x 25";

// DECSCUSR: steady underline, steady block, and the terminal's own default.
constexpr char kCursorUnderline[] = "\x1b[4 q";
constexpr char kCursorBlock[] = "\x1b[2 q";
constexpr char kCursorDefault[] = "\x1b[0 q";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// DOS colour number -> ANSI colour number (DOS: black blue green cyan red magenta brown
// grey; ANSI: black red green yellow blue magenta cyan white).
constexpr short kDosToAnsi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Terminal types that take DECSCUSR even where their entry does not say so (Ss).
constexpr std::string_view kCursorShapeTerminals[] = {"xterm",     "tmux",    "screen", "rxvt",
                                                      "alacritty", "kitty",   "foot",   "wezterm",
                                                      "vte",       "konsole", "st-"};

// Glyphs for a terminal that cannot show a code page 437 character: the line-drawing set
// where it has the shape. Double lines become single ones.
struct LineGlyph {
  uint8_t code;
  char acs;  // the VT100 alternate character set letter (ncurses' acs_map index)
};
// clang-format off
constexpr LineGlyph kLineGlyphs[] = {
    {0xB3, 'x'},
    {0xBA, 'x'},
    {0xC4, 'q'},
    {0xCD, 'q'},
    {0xDA, 'l'},
    {0xC9, 'l'},
    {0xD5, 'l'},
    {0xD6, 'l'},
    {0xBF, 'k'},
    {0xBB, 'k'},
    {0xB8, 'k'},
    {0xB7, 'k'},
    {0xC0, 'm'},
    {0xC8, 'm'},
    {0xD4, 'm'},
    {0xD3, 'm'},
    {0xD9, 'j'},
    {0xBC, 'j'},
    {0xBE, 'j'},
    {0xBD, 'j'},
    {0xC3, 't'},
    {0xCC, 't'},
    {0xC6, 't'},
    {0xC7, 't'},
    {0xB4, 'u'},
    {0xB9, 'u'},
    {0xB5, 'u'},
    {0xB6, 'u'},
    {0xC2, 'w'},
    {0xCB, 'w'},
    {0xD1, 'w'},
    {0xD2, 'w'},
    {0xC1, 'v'},
    {0xCA, 'v'},
    {0xCF, 'v'},
    {0xD0, 'v'},
    {0xC5, 'n'},
    {0xCE, 'n'},
    {0xD7, 'n'},
    {0xD8, 'n'},
    {0xB0, 'h'},
    {0xB1, 'a'},
    {0xB2, 'a'},
    {0xDB, '0'},
    {0xDC, '0'},
    {0xDD, '0'},
    {0xDE, '0'},
    {0xDF, '0'},
    {0x18, '-'},
    {0x1E, '-'},
    {0x19, '.'},
    {0x1F, '.'},
    {0x1A, '+'},
    {0x10, '+'},
    {0x1B, ','},
    {0x11, ','},
    {0x04, '`'},
    {0x07, '~'},
    {0xF9, '~'},
    {0xFA, '~'},
    {0xFE, '~'},
    {0xF8, 'f'},
    {0xF1, 'g'},
    {0xF3, 'y'},
    {0xF2, 'z'},
    {0xE3, '{'},
    {0x9C, '}'},
};
// clang-format on

enum class ColourMode { kMono, kEight, kSixteen };

struct Style {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  bool blank = false;  // foreground equals background: nothing to see but the background
};

struct Glyph {
  wchar_t ch = L' ';
  attr_t attrs = A_NORMAL;
};

void writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t n = bytes.size();
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// A terminfo string capability without its padding ($<...>), or "" when absent.
std::string capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

bool codesetIsUtf8() {
  const char* cs = nl_langinfo(CODESET);
  return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

bool localeNamed() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v && std::strcmp(v, "C") != 0 && std::strcmp(v, "POSIX") != 0) return true;
  }
  return false;
}

// The user's locale, for the character set ncursesw writes. When the environment names no
// locale at all, a UTF-8 one is taken: every terminal in use today reads UTF-8, and without
// it the frames could not be drawn. Numbers are always formatted the C way.
void chooseLocale() {
  std::setlocale(LC_ALL, "");
  if (!codesetIsUtf8() && !localeNamed()) {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      if (std::setlocale(LC_CTYPE, name) && codesetIsUtf8()) break;
    }
  }
  std::setlocale(LC_NUMERIC, "C");
}

bool representable(wchar_t ch) {
  char buf[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(buf, ch, &state) != static_cast<size_t>(-1);
}

}  // namespace

struct TerminalBackend::Impl {
  TerminalOptions options;
  bool active = false;
  SCREEN* screen = nullptr;
  FILE* in = nullptr;
  FILE* out = nullptr;
  termios savedModes{};
  bool haveSavedModes = false;
  std::terminate_handler previousTerminate = nullptr;

  CursesKeyMap keys;
  KeyDecoder decoder{keys};
  std::deque<InputEvent> queue;
  bool breakMode = false;
  bool stopBreakTaken = false;
  bool resizeNoticed = false;
  bool backlog = false;  // input was left unread, some of it perhaps inside ncurses
  bool mouse = false;
  int beeps = 0;

  ColourMode colours = ColourMode::kMono;
  bool cursorShapes = false;
  std::array<Glyph, 256> glyphs{};
  std::array<Style, 256> styles{};
  std::array<bool, 256> styleReady{};
  short pairs[16][16] = {};
  int nextPair = 1;

  ScreenModel shown;        // the model last presented
  bool shownValid = false;  // the terminal shows `shown`; false: redraw everything
  int cursorVisibleShown = -1;
  uint16_t shapeShown = 0;
  bool tooSmall = false;

  void open();
  void openScreen(const std::string& type);
  void close();
  void setUpInput();
  void setUpOutput();
  void armCrashRestore();

  // Output.
  short pairFor(short fg, short bg);
  const Style& styleFor(uint8_t attr);
  void cellChar(const Cell& cell, cchar_t& out);
  void present(const ScreenModel& model);
  void placeCursor(const ScreenModel& model);
  void checkSize(bool forced);
  void redrawAll();

  // Input.
  void service();
  void readInput();
  void readMouse();
  void enqueue(const InputEvent& ev);
  void waitForInput(int timeoutMs);
  bool inputEnded();
  std::optional<InputEvent> takeQueued();
  void throwIfStopping();
};

namespace {

TerminalBackend::Impl* gActive = nullptr;

void restoreAtExit() {
  if (gActive) gActive->close();
}

void restoreOnTerminate() {
  // The terminal first, so that the message about the uncaught exception is readable.
  std::terminate_handler previous = gActive ? gActive->previousTerminate : nullptr;
  if (gActive) gActive->close();
  if (previous) previous();
  std::abort();
}

}  // namespace

namespace {

std::string terminalType(const TerminalOptions& options) {
  if (!options.termType.empty()) return options.termType;
  const char* env = std::getenv("TERM");
  if (env == nullptr || *env == 0) {
    throw std::runtime_error("TERM is not set: set it to the terminal's type (xterm-256color)");
  }
  return env;
}

// A stream of its own on a duplicate of fd, so that closing it leaves fd open.
FILE* streamOn(int fd, const char* mode) {
  int copy = dup(fd);
  if (copy < 0) return nullptr;
  FILE* f = fdopen(copy, mode);
  if (!f) ::close(copy);
  return f;
}

}  // namespace

void TerminalBackend::Impl::open() {
  if (!isatty(options.inputFd) || !isatty(options.outputFd)) {
    throw std::runtime_error(
        "not a terminal: the interactive program needs its standard input and output on a "
        "terminal");
  }
  if (gActive) throw std::runtime_error("the terminal is already in use by this program");
  std::string type = terminalType(options);
  chooseLocale();
  haveSavedModes = tcgetattr(options.inputFd, &savedModes) == 0;
  // Our handlers go in before ncurses starts, so that it leaves SIGINT, SIGTERM and
  // SIGWINCH to us.
  if (!signals::install()) throw std::runtime_error("the terminal's signal handlers are in use");
  try {
    openScreen(type);
  } catch (...) {
    signals::remove();
    throw;
  }
  active = true;
  gActive = this;
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(restoreAtExit);
    atExitRegistered = true;
  }
  previousTerminate = std::set_terminate(restoreOnTerminate);
  try {
    setUpInput();
    setUpOutput();
    armCrashRestore();
    checkSize(true);
  } catch (...) {
    close();
    throw;
  }
}

void TerminalBackend::Impl::openScreen(const std::string& type) {
  in = streamOn(options.inputFd, "r");
  out = streamOn(options.outputFd, "w");
  if (in && out) screen = newterm(type.c_str(), out, in);
  if (screen) return;
  int error = errno;
  bool streamsOpened = in && out;
  if (in) std::fclose(in);
  if (out) std::fclose(out);
  in = out = nullptr;
  if (streamsOpened) {
    throw std::runtime_error("unknown terminal type \"" + type +
                             "\": set TERM to the terminal's type (xterm-256color)");
  }
  throw std::runtime_error(std::string("cannot open the terminal: ") + std::strerror(error));
}

void TerminalBackend::Impl::setUpInput() {
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(kEscapeDelayMs);
  // Keys whose numbers this terminal type assigns at run time, then the sequences that
  // common terminals send and the entry does not list.
  for (const auto& name : extendedKeyNames()) {
    std::string s = capability(name.name);
    if (s.empty()) continue;
    int number = key_defined(s.c_str());
    if (number > 0) keys.add(number, name.code);
  }
  int privateNumber = KEY_MAX + 1;
  for (const auto& fallback : fallbackSequences()) {
    int number = key_defined(fallback.sequence);
    if (number > 0) {
      if (keys.lookup(number) == key::kNone) keys.add(number, fallback.code);
      continue;
    }
    if (number < 0) continue;  // clashes with a longer sequence: the decoder reads it
    while (keyname(privateNumber) != nullptr) ++privateNumber;
    if (define_key(fallback.sequence, privateNumber) == OK &&
        key_defined(fallback.sequence) == privateNumber) {
      keys.add(privateNumber, fallback.code);
      ++privateNumber;
    }
  }
  // Every other key the entry defines, by its sequence.
  for (int number = KEY_MIN; number < privateNumber + kExtraKeyNumbers; ++number) {
    if (keys.lookup(number) != key::kNone || number == KEY_MOUSE || number == KEY_RESIZE) {
      continue;
    }
    if (char* seq = keybound(number, 0)) {
      keys.addSequence(number, seq);
      std::free(seq);
    }
  }
  mmask_t wanted = BUTTON1_PRESSED | BUTTON1_RELEASED;
  mouse = mousemask(wanted, nullptr) != 0;
  // Presses and releases as they happen, never merged into clicks.
  mouseinterval(0);
}

void TerminalBackend::Impl::setUpOutput() {
  // A refresh must finish even when keys are waiting, or the screen would lag behind.
  typeahead(-1);
  if (has_colors() && start_color() == OK && COLORS >= 8) {
    colours = COLORS >= 16 ? ColourMode::kSixteen : ColourMode::kEight;
  }
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  std::string term = termname() ? termname() : "";
  cursorShapes = !capability("Ss").empty();
  for (std::string_view prefix : kCursorShapeTerminals) {
    if (std::string_view(term).substr(0, prefix.size()) == prefix) cursorShapes = true;
  }
  // Each code page 437 character as itself where the locale can write it, else as the
  // nearest line-drawing glyph, else "?".
  for (int c = 0; c < 256; ++c) {
    wchar_t u = static_cast<wchar_t>(cp437ToUnicode(static_cast<uint8_t>(c)));
    Glyph g;
    if (representable(u)) {
      g.ch = u;
    } else {
      g.ch = L'?';
      for (const auto& line : kLineGlyphs) {
        if (line.code == c) {
          chtype acs = acs_map[static_cast<unsigned char>(line.acs)];
          g.ch = static_cast<wchar_t>(acs & A_CHARTEXT);
          g.attrs = acs & A_ATTRIBUTES;
        }
      }
    }
    glyphs[c] = g;
  }
}

void TerminalBackend::Impl::armCrashRestore() {
  std::string bytes = capability("sgr0") + capability("op");
  if (mouse) bytes += kMouseOff;
  if (cursorShapes) bytes += kCursorDefault;
  bytes += capability("cnorm") + capability("rmkx") + capability("rmcup");
  if (haveSavedModes) {
    signals::armCrashRestore(options.inputFd, savedModes, options.outputFd, bytes.data(),
                             bytes.size());
  }
}

void TerminalBackend::Impl::close() {
  if (!active) return;
  active = false;
  signals::disarmCrashRestore();
  if (mouse) mousemask(0, nullptr);
  endwin();
  if (cursorShapes) writeAll(options.outputFd, kCursorDefault);
  delscreen(screen);
  screen = nullptr;
  std::fclose(in);
  std::fclose(out);
  in = out = nullptr;
  if (haveSavedModes) tcsetattr(options.inputFd, TCSANOW, &savedModes);
  signals::remove();
  std::set_terminate(previousTerminate);
  if (gActive == this) gActive = nullptr;
}

short TerminalBackend::Impl::pairFor(short fg, short bg) {
  short& p = pairs[fg][bg];
  if (p == 0) {
    // Pairs are made as colours appear: a screen uses a dozen, and small terminals have 64.
    if (nextPair >= COLOR_PAIRS || nextPair > 32767) return 0;
    p = static_cast<short>(nextPair++);
    init_pair(p, fg, bg);
  }
  return p;
}

const Style& TerminalBackend::Impl::styleFor(uint8_t attr) {
  Style& s = styles[attr];
  if (styleReady[attr]) return s;
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  bool brightFg = fg & 0x08;
  switch (colours) {
    case ColourMode::kSixteen: {
      // The blink bit shows as a bright background, as on a display with blinking off.
      int bgFull = bg | ((attr & kBlinkBit) ? 0x08 : 0);
      s.blank = fg == bgFull;
      short f = static_cast<short>(kDosToAnsi[fg & 7] + (brightFg ? 8 : 0));
      short b = static_cast<short>(kDosToAnsi[bg] + (bgFull & 0x08 ? 8 : 0));
      s.pair = pairFor(f, b);
      break;
    }
    case ColourMode::kEight:
      s.blank = fg == bg;
      s.pair = pairFor(kDosToAnsi[fg & 7], kDosToAnsi[bg]);
      if (brightFg) s.attrs |= A_BOLD;
      break;
    case ColourMode::kMono:
      // The monochrome adapter's rules: a background is reverse video, colour 1 underlined.
      s.blank = fg == bg;
      if (bg != 0) s.attrs |= A_REVERSE;
      if (brightFg) s.attrs |= A_BOLD;
      if (bg == 0 && (fg & 7) == 1) s.attrs |= A_UNDERLINE;
      break;
  }
  styleReady[attr] = true;
  return s;
}

void TerminalBackend::Impl::cellChar(const Cell& cell, cchar_t& cc) {
  const Style& s = styleFor(cell.attr);
  const Glyph& g = s.blank ? glyphs[' '] : glyphs[cell.ch];
  wchar_t text[2] = {g.ch, 0};
  setcchar(&cc, text, s.attrs | g.attrs, s.pair, nullptr);
}

void TerminalBackend::Impl::present(const ScreenModel& model) {
  if (!active) return;
  if (!tooSmall) {
    bool full = !shownValid;
    cchar_t run[kScreenColumns];
    for (int row = 0; row < kScreenRows; ++row) {
      int col = 0;
      while (col < kScreenColumns) {
        if (!full && model.at(col, row) == shown.at(col, row)) {
          ++col;
          continue;
        }
        int start = col;
        int n = 0;
        while (col < kScreenColumns && (full || !(model.at(col, row) == shown.at(col, row)))) {
          cellChar(model.at(col, row), run[n++]);
          ++col;
        }
        mvwadd_wchnstr(stdscr, row, start, run, n);
      }
    }
  }
  shown = model;
  shownValid = !tooSmall;
  placeCursor(model);
  wnoutrefresh(stdscr);
  doupdate();
  if (cursorShapes && !tooSmall && model.cursorVisible() && model.cursorShape != shapeShown) {
    // DOS start lines 0-5 look like a block, 6 and 7 like an underline.
    bool underline = (model.cursorShape >> 8) >= 6;
    writeAll(options.outputFd, underline ? kCursorUnderline : kCursorBlock);
    shapeShown = model.cursorShape;
  }
}

void TerminalBackend::Impl::placeCursor(const ScreenModel& model) {
  bool visible = model.cursorVisible() && !tooSmall;
  if (visible) {
    int col = model.cursorColumn < 0
                  ? 0
                  : (model.cursorColumn >= kScreenColumns ? 79 : model.cursorColumn);
    int row = model.cursorRow < 0 ? 0 : (model.cursorRow >= kScreenRows ? 24 : model.cursorRow);
    leaveok(stdscr, FALSE);
    wmove(stdscr, row, col);
  } else {
    leaveok(stdscr, TRUE);
  }
  if (static_cast<int>(visible) != cursorVisibleShown) {
    curs_set(visible ? 1 : 0);
    cursorVisibleShown = visible;
  }
}

void TerminalBackend::Impl::checkSize(bool forced) {
  bool changed = false;
  winsize ws{};
  if (ioctl(options.outputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    if (ws.ws_row != getmaxy(stdscr) || ws.ws_col != getmaxx(stdscr)) {
      resize_term(ws.ws_row, ws.ws_col);
      changed = true;
    }
  }
  if (!changed && !forced) return;
  tooSmall = getmaxy(stdscr) < kScreenRows || getmaxx(stdscr) < kScreenColumns;
  redrawAll();
}

void TerminalBackend::Impl::redrawAll() {
  werase(stdscr);
  clearok(curscr, TRUE);
  shownValid = false;
  if (!tooSmall) {
    present(shown);
    return;
  }
  int len = static_cast<int>(sizeof kEnlargeMessage - 1);
  int cols = getmaxx(stdscr);
  int col = cols > len ? (cols - len) / 2 : 0;
  cchar_t cc;
  for (int i = 0; i < len && col + i < cols; ++i) {
    cellChar(Cell{static_cast<uint8_t>(kEnlargeMessage[i]), 0x07}, cc);
    mvwadd_wch(stdscr, getmaxy(stdscr) / 2, col + i, &cc);
  }
  placeCursor(shown);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::Impl::enqueue(const InputEvent& given) {
  InputEvent ev = given;
  if (ev.kind == InputEvent::Kind::kKey && ev.code == kCtrlC && breakMode) {
    ev = InputEvent{InputEvent::Kind::kBreak, 0, 0, 0};
  } else if (ev.kind == InputEvent::Kind::kBreak && !breakMode) {
    ev = InputEvent{InputEvent::Kind::kKey, kCtrlC, 0, 0};  // Pause without the hook: Ctrl-C
  }
  if (ev.kind == InputEvent::Kind::kClick || ev.kind == InputEvent::Kind::kRelease) {
    if (ev.column < 0 || ev.column >= kScreenColumns || ev.row < 0 || ev.row >= kScreenRows) {
      return;
    }
  }
  if (queue.size() >= kMaxQueued && ev.kind != InputEvent::Kind::kBreak) return;
  queue.push_back(ev);
}

bool TerminalBackend::Impl::inputEnded() {
  pollfd p{options.inputFd, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  int available = 0;
  return (p.revents & POLLIN) && ioctl(options.inputFd, FIONREAD, &available) == 0 &&
         available == 0;
}

void TerminalBackend::Impl::readMouse() {
  // ncurses may decode several reports for one KEY_MOUSE and hands them back newest first.
  std::vector<MEVENT> reports;
  MEVENT e;
  while (reports.size() < kMaxQueued && getmouse(&e) == OK) reports.push_back(e);
  for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
    if (it->bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) {
      enqueue(InputEvent{InputEvent::Kind::kClick, 0, it->x, it->y});
    }
    if (it->bstate & (BUTTON1_RELEASED | BUTTON1_CLICKED)) {
      enqueue(InputEvent{InputEvent::Kind::kRelease, 0, it->x, it->y});
    }
  }
}

void TerminalBackend::Impl::readInput() {
  if (inputEnded()) {
    signals::requestStop();  // the terminal hung up: nothing more will come
    return;
  }
  std::vector<InputEvent> events;
  backlog = false;
  for (int reads = 0;; ++reads) {
    if (reads == kMaxReadsAtOnce) {
      backlog = true;  // an endless stream must not keep the program from the screen
      break;
    }
    int c = wgetch(stdscr);
    if (c == ERR) {
      if (!decoder.pending()) break;
      if (decoder.awaitingMore()) {
        pollfd p{options.inputFd, POLLIN, 0};
        if (poll(&p, 1, kSequenceWaitMs) > 0 && (p.revents & POLLIN)) continue;
      }
      decoder.flush(events);
      break;
    }
    if (c == KEY_MOUSE) {
      decoder.flush(events);
      for (const auto& ev : events) enqueue(ev);
      events.clear();
      readMouse();
    } else if (c == KEY_RESIZE) {
      resizeNoticed = true;
    } else {
      decoder.feed(c, events);
    }
  }
  for (const auto& ev : events) enqueue(ev);
}

void TerminalBackend::Impl::waitForInput(int timeoutMs) {
  pollfd p[2] = {{options.inputFd, POLLIN, 0}, {signals::wakeFd(), POLLIN, 0}};
  int n = poll(p, 2, timeoutMs);
  if (n > 0 && (p[1].revents & POLLIN)) signals::drainWake();
}

// Signals and window changes that arrived since the last look.
void TerminalBackend::Impl::service() {
  if (signals::takeBreak()) enqueue(InputEvent{InputEvent::Kind::kBreak, 0, 0, 0});
  bool signalled = signals::takeResize();
  if (signalled || resizeNoticed) {
    resizeNoticed = false;
    checkSize(signalled);
  }
}

std::optional<InputEvent> TerminalBackend::Impl::takeQueued() {
  while (!queue.empty()) {
    InputEvent ev = queue.front();
    queue.pop_front();
    // While the window is too small, keys and clicks are discarded; a break still counts.
    if (tooSmall && ev.kind != InputEvent::Kind::kBreak) continue;
    return ev;
  }
  return std::nullopt;
}

void TerminalBackend::Impl::throwIfStopping() {
  if (!active || signals::stopRequested()) throw StopRequested{};
}

TerminalBackend::TerminalBackend(const TerminalOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  impl_->open();
}

TerminalBackend::~TerminalBackend() {
  shutdown();
}

void TerminalBackend::present(const ScreenModel& model) {
  impl_->present(model);
}

InputEvent TerminalBackend::waitEvent(const ScreenModel& model) {
  impl_->throwIfStopping();
  impl_->present(model);
  for (;;) {
    impl_->throwIfStopping();
    impl_->service();
    if (auto ev = impl_->takeQueued()) return *ev;
    impl_->waitForInput(impl_->backlog ? 0 : -1);
    impl_->readInput();
  }
}

InputEvent TerminalBackend::pollEvent() {
  impl_->throwIfStopping();
  impl_->service();
  impl_->readInput();
  impl_->throwIfStopping();
  if (auto ev = impl_->takeQueued()) return *ev;
  return {};
}

void TerminalBackend::bell() {
  if (!impl_->active) return;
  beep();
  ++impl_->beeps;
}

bool TerminalBackend::mousePresent() const {
  return impl_->mouse;
}

void TerminalBackend::setBreakMode(bool installed) {
  impl_->breakMode = installed;
  signals::setBreakMode(installed);
}

bool TerminalBackend::takeBreak() {
  Impl& m = *impl_;
  if (!m.active || !m.breakMode) return false;
  if (signals::stopRequested()) {
    // A stop request also stops a print run; the next wait then throws.
    if (m.stopBreakTaken) return false;
    m.stopBreakTaken = true;
    return true;
  }
  m.service();
  m.readInput();
  for (auto it = m.queue.begin(); it != m.queue.end(); ++it) {
    if (it->kind == InputEvent::Kind::kBreak) {
      m.queue.erase(it);
      return true;
    }
  }
  return false;
}

void TerminalBackend::shutdown() {
  if (impl_) impl_->close();
}

int TerminalBackend::beepCount() const {
  return impl_->beeps;
}

}  // namespace corv
