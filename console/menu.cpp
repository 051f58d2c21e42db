/*
 * Builds the table of menu titles and items, draws the bar and runs the menu until an item is
 * chosen or the user cancels. runMenu alternates between waiting on the bar and runPullDown, which
 * returns either a key or a chosen item to pass to the caller's run function. Alt-letters and
 * title clicks both store the title's letter in pendingTitle_ and return F10; runMenu then opens
 * that title without waiting for a key. selected_, active_ and pullDownOpen_ tell the click and
 * key tests what is on the screen.
 */
#include "console/menu.h"

#include <algorithm>

#include "console/prompts.h"

namespace corv {

namespace {

using C = MenuCommand;

const std::vector<std::string> kAboutHelp = {"This is information about the program."};
const std::vector<std::string> k1040Help = {
    "This is part of Form 1040.  The data items which you cannot",
    "enter directly are either calculated or come from other forms."};
const std::vector<std::string> kFormHelp = {"This is a schedule or form which supports",
                                            "Form 1040. Fill it in only if you need it."};
const std::vector<std::string> kWorksheetHelp = {"This is a worksheet.  Fill it in only if you",
                                                 "need it.  Generally worksheets do not need",
                                                 "to be included with your return to the IRS"};

// Each item holds a code, a command, its F1 help and a label; the code is empty unless the command
// is kGoTo. A bar in a label marks the next character as the hot letter. Searches take the first
// match, so hot letters must differ within a menu and among the titles: "Fo|rms" uses R, as File
// already has F.
std::vector<MenuTitle> buildMenus() {
  std::vector<MenuTitle> t;
  t.push_back({{{"SIGN", C::kGoTo, kAboutHelp, "|Sign On Screen"},
                {"DISCL", C::kGoTo, kAboutHelp, "|Disclaimer"},
                {"LIC", C::kGoTo, kAboutHelp, "Software |License"},
                {"SUPP", C::kGoTo, kAboutHelp, "|Product Support"},
                {"", C::kManual, kAboutHelp, "|View Manual on Screen"}},
               "|About"});
  t.push_back({{{"",
                 C::kAccessReturn,
                 {"Access an existing tax return file, or create and access a new one.",
                  "The file name should be typed in without a dot or file extension.",
                  "The return you were accessing (if any) will be saved automatically."},
                 "|Access Return"},
                {"",
                 C::kSaveReturnAs,
                 {"Copy the tax return file you are currently accessing to a new file."},
                 "|Save Return As"},
                {"",
                 C::kDeleteReturn,
                 {"Delete the tax return file you are currently accessing."},
                 "|Delete Return"},
                {"",
                 C::kExit,
                 {"Exit to the operating system.  To prevent damage to your current",
                  "tax return file, always exit before re-booting or powering down."},
                 "E|xit"}},
               "|File"});
  t.push_back({{{"TPI", C::kGoTo, k1040Help, "Taxpayer |Name/address"},
                {"E", C::kGoTo, k1040Help, "|Exemptions"},
                {"I", C::kGoTo, k1040Help, "|Income"},
                {"A", C::kGoTo, k1040Help, "|Adjustments"},
                {"T", C::kGoTo, k1040Help, "|Tax Computation"},
                {"C", C::kGoTo, k1040Help, "|Credits"},
                {"O", C::kGoTo, k1040Help, "|Other Taxes"},
                {"P", C::kGoTo, k1040Help, "|Payments, Refund/Amt Due"}},
               "|1040"});
  t.push_back({{{"AM", C::kGoTo, kFormHelp, "Sch |A - Itemized Deductions"},
                {"BI", C::kGoTo, kFormHelp, "Sch |B - Interest & Dividend Income"},
                {"CN", C::kGoTo, kFormHelp, "Sch |C - Profit or Loss from Business"},
                {"DS", C::kGoTo, kFormHelp, "Sch |D - Capital Gains and Losses"},
                {"ER", C::kGoTo, kFormHelp, "Sch |E - Supplemental Income and Loss"},
                {"FN", C::kGoTo, kFormHelp, "Sch |F - Profit or Loss from Farming"},
                {"RQ", C::kGoTo, kFormHelp, "Sch |R - Credit for Elderly/Disaabled"},
                {"SE", C::kGoTo, kFormHelp, "Sch |SE - Self-Employment Tax"}},
               "|Sched"});
  t.push_back({{{"2106", C::kGoTo, kFormHelp, "2106 - |A) Employee Business Expense"},
                {"2119", C::kGoTo, kFormHelp, "2119 - |B) Sale/Exchange of Residence"},
                {"2210", C::kGoTo, kFormHelp, "2210 - |C) Underpmt of Estimated Tax"},
                {"2441", C::kGoTo, kFormHelp, "2441 - |D) Child/Dependent Care Exp"},
                {"3903", C::kGoTo, kFormHelp, "3903 - |E) Moving Expenses"},
                {"4137", C::kGoTo, kFormHelp, "4137 - |F) SS Tax on Unreported Tips"},
                {"4562", C::kGoTo, kFormHelp, "4562 - |G) Depreciation and Amortization"},
                {"6251", C::kGoTo, kFormHelp, "6251 - |H) Alternative Minimum Tax"},
                {"8606", C::kGoTo, kFormHelp, "8606 - |I) Nondeductible IRA Contrib"},
                {"8615", C::kGoTo, kFormHelp, "8615 - |J) Under Age 14 Investmt Income"}},
               "Fo|rms"});
  t.push_back({{{"W2", C::kGoTo, kWorksheetHelp, "|W-2 Forms"},
                {"OI", C::kGoTo, kWorksheetHelp, "|Other Income"},
                {"EIC", C::kGoTo, kWorksheetHelp, "|Earned Income Credit"},
                {"WP", C::kGoTo, kWorksheetHelp, "|Pensions & Annuities"},
                {"WS", C::kGoTo, kWorksheetHelp, "|Social Security"},
                {"WI", C::kGoTo, kWorksheetHelp, "|IRA's"},
                {"SS", C::kGoTo, kWorksheetHelp, "S|upplemental Schedules"},
                {"INV",
                 C::kGoTo,
                 {"The Client Invoice is designed for the paid preparer."},
                 "|Client Invoice"}},
               "|Worksh"});
  t.push_back({{{"",
                 C::kPrintCurrent,
                 {"This will print just the form which you are currently displaying."},
                 "|Current Form Only"},
                {"",
                 C::kPrintFull,
                 {"This will print the complete tax return with forms in the proper order."},
                 "|Full Tax Return"},
                {"",
                 C::kPrintGraphic,
                 {"If you have a compatible printer, this will print just",
                  "Form 1040 in graphic form, which is acceptable to the IRS."},
                 "|Graphic Form 1040"},
                {"",
                 C::kPrintIrs,
                 {"This will print just the Form 1040 data, and is designed",
                  "for printing directly onto the Official Form 1040.  The",
                  "catch is getting the form exactly positioned in your printer."},
                 "|IRS Form 1040"},
                {"",
                 C::kPrintProof,
                 {"This will print Form 1040 in \"proof\" form for a quick",
                  "printout.  The proof form cannot be submitted to the IRS."},
                 "|Proof Form 1040"},
                {"PRSU",
                 C::kGoTo,
                 {"The default is the IBM ProPrinter.  If you printer is",
                  "not compatible, you need to make another selection here."},
                 "Printer |Setup"},
                {"", C::kPrintManual, kAboutHelp, "Print |Manual"}},
               "|Print"});
  t.push_back(
      {{{"CALC",
         C::kGoTo,
         {"For efficiency sake, numbers cannot always be carried instantly",
          "from one form to another.  Therefore, a full calculation must be",
          "done before printing.  If you forget, the program will remind you."},
         "|Complete Calculation"},
        {"",
         C::kAnotherInstance,
         {"You may need more than one instance of certain forms, and",
          "this allows you to select which.  You can also select a",
          "different instance by re-selecting the form via the menu."},
         "|Another Instance of Form"},
        {"",
         C::kEraseRecord,
         {"This allows you to erase the current record.  A record usually",
          "consists of a page of a form, but may be more or less.  Before",
          "making the erasure, you will be advised of its scope."},
         "|Erase Current Record"},
        {"PREP",
         C::kGoTo,
         {"Data entered here is printed at the bottom of the back of Form",
          "1040.  This should be filled in only if you are a paid preparer."},
         "|Preparer Setup"},
        {"COLOR",
         C::kGoTo,
         {"This allows you to customize your screen colors, and to",
          "choose the most efficient method of writing to your screen."},
         "|Screen Color Setup"},
        {"ORDER",
         C::kGoTo,
         {"This provides a convenient order form.", "Fill in both screens and then print it."},
         "|Order Blank"}},
       "|Other"});
  t.push_back({{{"",
                 C::kNextScreen,
                 {"In addition to the menu, screens are accessible in sequential",
                  "order.  This goes to the next screen in order.  This is equivalent",
                  "to pressing the PGDN key or clicking on the \x1F\x1F in the menu bar"},
                 "|Next Screen"},
                {"",
                 C::kPreviousScreen,
                 {"In addition to the menu, screens are accessible in sequential",
                  "order.  This goes to the previous screen in order, and is equivalent",
                  "to pressing the PGUP key or clicking on the \x1E\x1E in the menu bar"},
                 "|Previous"},
                {"",
                 C::kBack,
                 {"This goes back to screens you have just accessed,",
                  "up to the last 3.  This is equivalent to pressing F9."},
                 "|Back"}},
               "|Go"});
  return t;
}

// The bars are markup and take no cell: "E|xit" has 5 characters and a width of 4.
int visibleLength(std::string_view s) {
  return static_cast<int>(s.size() - std::count(s.begin(), s.end(), '|'));
}

// Returns 0 when the label has no bar or nothing follows it. Letters are folded to upper case to
// match what upperKey and altLetter give, so "E|xit" yields 'X'.
char hotLetter(std::string_view label) {
  size_t bar = label.find('|');
  if (bar == std::string_view::npos || bar + 1 >= label.size()) return 0;
  char c = label[bar + 1];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

KeyCode upperKey(KeyCode k) {
  return k >= 'a' && k <= 'z' ? static_cast<KeyCode>(k - 32) : k;
}

// Writes a label with its highlighted letter; returns the visible width.
int writeLabel(Video& v, int column, int row, std::string_view label, int padTo) {
  uint8_t menu = v.attributeOf(role::kMenu);
  uint8_t hot = v.attributeOf(role::kMenuHighlight);
  int c = column;
  bool next = false;
  for (char ch : label) {
    if (ch == '|') {
      next = true;
      continue;
    }
    v.pokeCell(c++, row, static_cast<uint8_t>(ch), next ? hot : menu);
    next = false;
  }
  while (c < column + padTo) v.pokeCell(c++, row, ' ', menu);
  return visibleLength(label);
}

// A pull-down result: a chosen item, or a key handed back to the menu loop.
constexpr int kItemChosen = 0x10000;

}  // namespace

// One running column places the titles two cells apart: About starts at 2 with width 5, so File
// starts at 2 + 5 + 2 = 9. drawMenuBar repeats this sum, and the two must agree for clicks to hit
// the drawn titles.
Menu::Menu(Console& con) : con_(con), titles_(buildMenus()) {
  // Positions and hot letters are known before the first draw, so clicks work at once.
  int column = 2;
  for (auto& t : titles_) {
    t.column = column;
    t.width = visibleLength(t.label);
    t.hot = hotLetter(t.label);
    column += t.width + 2;
    for (auto& item : t.items) {
      item.width = visibleLength(item.label);
      item.hot = hotLetter(item.label);
    }
  }
  // The hook captures this, so the Menu has to stay at its address while the hook is installed.
  // The destructor clears it, which needs the Console to be still alive.
  con_.input.menuBarKey = [this](KeyCode code) { return menuKey(code); };
}

Menu::~Menu() {
  con_.input.menuBarKey = nullptr;
}

// Turns the Alt-letter of a title into F10, leaving the letter in pendingTitle_ for runMenu. While
// the menu is active it returns 0, so the key stays as typed, because runMenu and runPullDown
// match Alt-letters themselves.
KeyCode Menu::menuKey(KeyCode code) {
  if (active_) return 0;
  char alt = Input::altLetter(code);
  if (alt == 0) return 0;
  for (const MenuTitle& t : titles_) {
    if (t.hot == alt) {
      pendingTitle_ = t.hot;
      return key::kF10;
    }
  }
  return 0;
}

std::vector<std::string> Menu::barHelp() {
  return {"To make your selection, use arrow keys then \x11\xC4\xD9, or press",
          "the highlighted character, or click on the desired item with",
          "your mouse.  Press the ESC key or click elsewhere to cancel."};
}

void Menu::drawMenuBar() {
  Video& v = con_.video;
  uint8_t menu = v.attributeOf(role::kMenu);
  // The markers land in columns 72-73 and 76-77, inside the ranges 71-74 and 75-79 that menuClick
  // tests, so moving them means changing those ranges too.
  std::string bar = " " + std::string(71, ' ') + "\x1F\x1F  \x1E\x1E ";
  for (int c = 0; c < static_cast<int>(bar.size()); ++c) {
    v.pokeCell(c, 0, static_cast<uint8_t>(bar[c]), menu);
  }
  int column = 2;
  for (auto& t : titles_) {
    t.column = column;
    t.width = writeLabel(v, column, 0, t.label, 0);
    t.hot = hotLetter(t.label);
    column += t.width + 2;
  }
}

void Menu::markTitle(bool on) {
  const MenuTitle& t = titles_[selected_];
  uint8_t menu = con_.video.attributeOf(role::kMenu);
  uint8_t ch = on ? 0xB3 : ' ';
  con_.video.pokeCell(t.column - 1, 0, ch, menu);
  con_.video.pokeCell(t.column + t.width, 0, ch, menu);
}

// Shows the pull-down of selected_ and runs it until a key ends it. The result is an item index
// with kItemChosen set, or ESC, F10, Left or Right for runMenu to act on. The widest label sizes
// the box: About, at column 2 with 5 items and a widest label of 21, spans columns 0 to 24 and
// rows 1 to 7, with the items on rows 2 to 6 and the selection mark in column 1.
int Menu::runPullDown() {
  Video& v = con_.video;
  MenuTitle& t = titles_[selected_];
  int w = 0;
  for (const auto& item : t.items) w = std::max(w, visibleLength(item.label));
  int n = static_cast<int>(t.items.size());
  v.openWindow(pullDown_, t.column - 2, 1, t.column - 2 + w + 3, n + 2);
  pullDownOpen_ = true;
  uint8_t menu = v.attributeOf(role::kMenu);
  v.fillWindow(pullDown_, true, menu & 0x0F, menu >> 4, ' ');
  v.drawFrame(pullDown_.left, pullDown_.top, pullDown_.right, pullDown_.bottom, 's', 's',
              menu & 0x0F, menu >> 4);
  markTitle(true);
  v.pokeCell(t.column - 1, 1, 0xC1, menu);
  v.pokeCell(t.column + t.width, 1, 0xC1, menu);
  for (int i = 0; i < n; ++i) {
    MenuItem& item = t.items[i];
    item.width = writeLabel(v, t.column, 2 + i, item.label, w + 1);
    item.hot = hotLetter(item.label);
  }
  // Resumes on the item last used under this title. clamp needs n - 1 to be at least 0, so each
  // title must have an item.
  int sel = std::clamp(t.lastItem, 0, n - 1);
  int result = 0;
  for (;;) {
    v.pokeCell(t.column - 1, 2 + sel, 0x10, menu);
    KeyCode k = upperKey(con_.input.getEvent());
    closeTextWindow(con_);
    if (k == key::kEnter) {
      // kItemChosen lies above the 16-bit key codes, so an item cannot be mistaken for a key: item
      // 3 returns 0x10003, and runMenu gets the 3 back with & 0xFF.
      result = kItemChosen | sel;
      break;
    }
    // F10 must leave too: a click on another title arrives as F10 with pendingTitle_ set, and
    // runMenu can open that title only after this pull-down has closed.
    if (k == key::kEsc || k == key::kF10 || k == key::kLeft || k == key::kRight) {
      result = k;
      break;
    }
    v.pokeCell(t.column - 1, 2 + sel, ' ', menu);
    if (k == key::kUp) {
      sel = sel == 0 ? n - 1 : sel - 1;
    } else if (k == key::kDown) {
      sel = sel == n - 1 ? 0 : sel + 1;
    } else if (k == key::kF1) {
      textWindow(con_, t.items[sel].help, 17);
    } else {
      char alt = Input::altLetter(k);
      int found = -1;
      for (int i = 0; i < n && found < 0; ++i) {
        // The test for 0 matters because altLetter returns 0 for ordinary keys, which would
        // otherwise match an item without a hot letter.
        if (t.items[i].hot != 0 &&
            (k == static_cast<KeyCode>(t.items[i].hot) || alt == t.items[i].hot)) {
          found = i;
        }
      }
      if (found >= 0) {
        sel = found;
        result = kItemChosen | sel;
        break;
      }
      v.beep();
    }
  }
  // The loop ends only through break, so each exit passes here: the position is remembered for the
  // next opening and the screen under the box comes back.
  t.lastItem = sel;
  markTitle(false);
  v.restoreWindow(pullDown_);
  pullDownOpen_ = false;
  return result;
}

// Returns 0 on ESC, otherwise whatever run returned for the chosen item. modalDepth stays raised
// from here until the return, the call of run included, so that getEvent does not offer keys to
// menuBarKey and clicks do not reach the fields underneath.
int Menu::runMenu(const Runner& run) {
  Video& v = con_.video;
  ++con_.input.modalDepth;
  // A destructor does the cleanup so that each return, and an exception thrown by run, lowers
  // modalDepth exactly once. The restart label comes after this object, so going back there does
  // not raise the depth again.
  struct Leave {
    Menu& m;
    ~Leave() {
      m.active_ = false;
      m.pullDownOpen_ = false;
      --m.con_.input.modalDepth;
    }
  } leave{*this};
restart:
  statusLine(con_, "MAKE A SELECTION.   F1=HELP  \x18  \x19  \x1B  \x1A  ENTER  ESC=CANCEL");
  active_ = true;
  bool open = false;
  for (;;) {
    int value;
    bool fromPullDown = false;
    // A stored title letter is handled as if it had been typed: it passes through the switch to
    // the title search below, which selects the title and sets open. It is cleared on reading so
    // that it counts once.
    if (pendingTitle_) {
      value = static_cast<unsigned char>(pendingTitle_);
      pendingTitle_ = 0;
    } else if (!open) {
      markTitle(true);
      value = upperKey(con_.input.getEvent());
      markTitle(false);
    } else {
      value = runPullDown();
      fromPullDown = true;
    }
    closeTextWindow(con_);
    if (fromPullDown && (value & kItemChosen)) {
      const MenuItem& item = titles_[selected_].items[value & 0xFF];
      // Cleared before the command runs, so that menuClick does not answer clicks made during it
      // with ESC; runPullDown has already reset pullDownOpen_.
      active_ = false;
      return run(item);
    }
    int nTitles = static_cast<int>(titles_.size());
    switch (value) {
      case key::kEnter:
      case key::kUp:
      case key::kDown:
        open = true;
        continue;
      case key::kEsc:
        return 0;
      case key::kF1:
        textWindow(con_, barHelp(), 17);
        continue;
      case key::kF10:
        // Starts over with open false: F10 pressed in a pull-down goes back to the bar, while a
        // title left in pendingTitle_ by a click is picked up at once.
        goto restart;
      case key::kLeft:
        // open is not touched, so moving sideways out of a pull-down opens the neighbouring one.
        // The selection wraps at both ends.
        selected_ = selected_ == 0 ? nTitles - 1 : selected_ - 1;
        continue;
      case key::kRight:
        selected_ = selected_ == nTitles - 1 ? 0 : selected_ + 1;
        continue;
      default:
        break;
    }
    char alt = Input::altLetter(static_cast<KeyCode>(value));
    int found = -1;
    for (int i = 0; i < nTitles && found < 0; ++i) {
      // Relies on every title having a hot letter: a hot letter of 0 would match any key for which
      // altLetter gives 0.
      if (value == static_cast<unsigned char>(titles_[i].hot) || alt == titles_[i].hot) found = i;
    }
    if (found >= 0) {
      selected_ = found;
      open = true;
    } else {
      v.beep();
    }
  }
}

// Translates a click into the key that would do the same, so the menu loops need no mouse code of
// their own. A result of 0 means the click stands for no key here.
KeyCode Menu::menuClick(int row, int column) {
  if (row == 0) {
    for (const auto& t : titles_) {
      if (column >= t.column && column < t.column + t.width) {
        pendingTitle_ = t.hot;
        return key::kF10;
      }
    }
    if (column >= 71 && column <= 74) return key::kPageDown;
    if (column >= 75 && column <= 79) return key::kPageUp;
    return 0;
  }
  if (pullDownOpen_) {
    const MenuTitle& t = titles_[selected_];
    for (int i = 0; i < static_cast<int>(t.items.size()); ++i) {
      // Item i is drawn on row 2 + i, so a click on the label in row 4 returns the hot letter of
      // item 2, which runPullDown then looks up like a typed one.
      if (row == 2 + i && column >= t.column && column < t.column + t.items[i].width) {
        return static_cast<KeyCode>(t.items[i].hot);
      }
    }
    // A click inside the box but off a label does nothing; one outside both the box and the bar
    // cancels.
    return Video::inWindow(pullDown_, row, column) ? 0 : key::kEsc;
  }
  // With only the bar active, a click anywhere below it cancels; with no menu running, 0 leaves
  // the click to the tests that follow in Input.
  return active_ ? key::kEsc : 0;
}

}  // namespace corv
