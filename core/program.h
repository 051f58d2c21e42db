// The program object: owns every piece of state that exists once (the screen model and
// console, the catalogue, the screen context, the record buffers, the open return, the
// options) and is passed by reference to every handler, so a test can build a fresh
// program over any back end and working directory.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/menu.h"
#include "core/catalogue.h"
#include "forms/form_env.h"
#include "forms/taxpayer_record.h"
#include "model/form_record.h"
#include "model/screen_context.h"
#include "platform/backend.h"
#include "platform/screen_model.h"
#include "setup/manual_viewer.h"
#include "storage/block_file.h"
#include "storage/options_file.h"
#include "storage/preparer_file.h"
#include "storage/record_store.h"

namespace corv {

// Ends the program: thrown by terminateProgram, caught by main, which restores the
// terminal and exits with the status.
struct ProgramExit {
  int status;
};

// The open tax return: the return-selected flag, the name as chosen, the block file and
// its records.
struct OpenReturn {
  explicit OpenReturn(const std::string& directory) : file(directory) {}
  bool open = false;
  std::string name;
  BlockFile file;
  std::unique_ptr<RecordStore> store;
};

inline constexpr int kCalcMarkPosition = tpos::kCalcMark;

struct Program {
  // directory: the working directory of the returns and side files ("" = current).
  explicit Program(Backend& backend, std::string directory = "");

  Backend& backend;
  ScreenModel model;
  Console con;
  Menu menu{con};
  Catalogue catalogue;
  ScreenContext ctx;
  std::string directory;
  // The defaults an installation provides, offered at a first start in a folder without
  // side files ("" = none: no offer).
  std::string installedDefaults;
  RecordBuffers records;
  // The setup screens' own buffer: print runs and the calculation load forms into the
  // screen and work records, and a menu command run from a setup screen must not change
  // what that screen writes back into TOPTN.DAT or TPREP.DAT.
  FormRecord setupRecord{kFormGeometry, true};
  OpenReturn ret{directory};
  Options options = defaultOptions();
  PreparerFile preparers{directory};
  ManualFile manual{directory};
  FormEnv env{ctx, records};

  std::string today;    // "MM/DD/YY"
  std::string nowTime;  // "HH:MM"

  // Hooks to subsystems that arrive later; each has a working stand-in.
  std::function<int(Program&)> openMenu;       // non-zero: the screen must be left
  std::function<bool(Program&)> chooseReturn;  // true when a return was opened
  std::function<void(Program&)> completeCalculation;
  std::function<int(Program&, bool f2)> chooseSelector;  // 1 when a selector was placed
};

}  // namespace corv
