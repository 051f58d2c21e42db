// The menu bar on row 0 and its pull-down menus: nine titles, each with a list of
// commands, run as a modal loop that tells its caller whether the current screen must be
// left. The bar is drawn on every screen; a click on a title opens the menu there, and
// the two triangle pairs at the right act as Page Down and Page Up.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace corv {

// What a menu item does. kGoTo jumps to the screen named by the argument.
enum class MenuCommand {
  kGoTo,
  kManual,
  kAccessReturn,
  kSaveReturnAs,
  kDeleteReturn,
  kExit,
  kPrintCurrent,
  kPrintFull,
  kPrintGraphic,
  kPrintIrs,
  kPrintProof,
  kPrintManual,
  kAnotherInstance,
  kEraseRecord,
  kNextScreen,
  kPreviousScreen,
  kBack,
};

struct MenuItem {
  std::string_view argument;
  MenuCommand command;
  std::vector<std::string> help;
  std::string_view label;  // "|" precedes the highlighted letter
  int width = 0;           // set when the pull-down is drawn
  char hot = 0;
};

struct MenuTitle {
  std::vector<MenuItem> items;
  std::string_view label;
  int column = 0;  // set when the bar is drawn
  int width = 0;
  int lastItem = 0;
  char hot = 0;
};

class Menu {
 public:
  // Runs a chosen item's command; non-zero: the calling screen must be left.
  using Runner = std::function<int(const MenuItem&)>;

  // Installs the menu bar's key test on the console's input: Alt and a title's letter opens
  // that title's pull-down from any screen.
  explicit Menu(Console& con);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  void drawMenuBar();
  // 0 when cancelled, otherwise the chosen command's result.
  int runMenu(const Runner& run);
  // The menu's part of the mouse translation.
  KeyCode menuClick(int row, int column);
  // The menu's part of the key translation: F10 for the Alt-letter of a title (which the
  // menu then opens), else 0.
  KeyCode menuKey(KeyCode code);

  std::vector<MenuTitle>& titles() { return titles_; }
  int selectedTitle() const { return selected_; }
  bool active() const { return active_; }

  // The help lines of the bar itself (F1 with no pull-down open).
  static std::vector<std::string> barHelp();

 private:
  int runPullDown();
  void markTitle(bool on);

  Console& con_;
  std::vector<MenuTitle> titles_;
  int selected_ = 0;
  bool active_ = false;
  bool pullDownOpen_ = false;
  char pendingTitle_ = 0;
  ScreenWindow pullDown_;
};

}  // namespace corv
