#include "core/command_line.h"

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string_view>

#include "core/batch.h"
#include "core/catalogue.h"
#include "print/batch_print.h"
#include "setup/manual_file.h"
#include "storage/side_files.h"

namespace corv {

const char* const kUsage =
    "usage: corv92 [/B | -B]                  interactive (/B: monochrome colours)\n"
    "       corv92 --init                     default side files into the current directory\n"
    "       corv92 --init --replace FILE      the default of FILE (TOPTN.DAT, TPREP.DAT) over\n"
    "                                         a damaged one, which is kept as FILE.damaged\n"
    "       corv92 --keys SCRIPT [--snap F]   headless scripted session\n"
    "       corv92 calc [--quiet] NAME...     complete calculation of each return: one line\n"
    "                                         with its adjusted gross income, taxable income,\n"
    "                                         tax and refund or amount owed, then its\n"
    "                                         warnings (--quiet: the warnings only)\n"
    "       corv92 dump NAME                  the return's records as JSON\n"
    "       corv92 load NAME FILE [--as-is]   records from JSON into a return (created when\n"
    "                                         missing), each recomputed as its screen would;\n"
    "                                         --as-is: stored exactly as given. Records the\n"
    "                                         file does not name are kept\n"
    "       corv92 print NAME WHAT --output FILE [--printer TYPE]\n"
    "                                         WHAT: full | proof | irs | graphic | form:SCREEN\n"
    "                                         --png PREFIX: a picture of each graphic page\n"
    "       corv92 check NAME                 whether the return file is sound (0: sound)\n"
    "       corv92 repair NAME                reclaim leaked blocks; salvage a damaged return\n"
    "       corv92 --help | --version\n";

namespace {

CommandStart done(int status) {
  return CommandStart{CommandStart::kDone, status, {}, {}, {}};
}

CommandStart usage(std::ostream& err, std::string_view why = "") {
  if (!why.empty()) err << "corv92: " << why << "\n";
  err << kUsage;
  return done(2);
}

bool isOption(const std::string& word) {
  return word.starts_with("--");
}

// The interactive program's switches: a dash or slash and a B, in either case.
bool isSwitch(const std::string& word) {
  return word.size() == 2 && (word[0] == '/' || word[0] == '-') &&
         (word[1] == 'B' || word[1] == 'b');
}

// words: the words after the command. Splits off the options named in allowed (flags
// without values); false with the usage when another option is met.
bool splitOptions(const std::vector<std::string>& words,
                  std::initializer_list<std::string_view> allowed, std::vector<std::string>& plain,
                  std::vector<std::string>& options, std::ostream& err) {
  for (const std::string& w : words) {
    if (!isOption(w)) {
      plain.push_back(w);
      continue;
    }
    bool known = false;
    for (std::string_view a : allowed) known = known || w == a;
    if (!known) {
      usage(err, "unknown option " + w);
      return false;
    }
    options.push_back(w);
  }
  return true;
}

bool has(const std::vector<std::string>& options, std::string_view o) {
  for (const std::string& w : options) {
    if (w == o) return true;
  }
  return false;
}

CommandStart runInit(const std::vector<std::string>& rest, std::ostream& out, std::ostream& err,
                     const std::string& directory) {
  if (rest.empty()) {
    SideFilesResult r = writeDefaultSideFiles(directory);
    std::string manual = writeDefaultManual(directory);
    for (const std::string& error : {r.error, manual}) {
      if (!error.empty()) {
        err << "corv92: " << error << "\n";
        return done(1);
      }
    }
    return done(0);
  }
  if (rest.size() != 2 || rest[0] != "--replace" || isOption(rest[1])) {
    return usage(err, "--init takes nothing, or --replace FILE");
  }
  // The manual is the program's own text; the other side files are the storage layer's.
  std::string upper;
  for (char c : rest[1]) upper += char(std::toupper(static_cast<unsigned char>(c)));
  std::string error = upper == "CORV92.MAN" ? replaceDefaultManual(directory)
                                            : replaceDefaultSideFile(directory, rest[1]);
  if (!error.empty()) {
    err << "corv92: " << error << "\n";
    return done(1);
  }
  out << "corv92: " << rest[1] << " holds its default again; the file it replaced was kept "
      << "beside it\n";
  return done(0);
}

CommandStart runKeys(const std::vector<std::string>& rest, std::ostream& err) {
  CommandStart start{CommandStart::kKeys, 0, {}, {}, {}};
  for (size_t i = 0; i < rest.size(); ++i) {
    const std::string& w = rest[i];
    if (w == "--snap") {
      if (i + 1 >= rest.size()) return usage(err, "--snap needs a file name");
      start.snap = rest[++i];
    } else if (isSwitch(w)) {
      start.switches.push_back(w);
    } else if (isOption(w)) {
      return usage(err, "unknown option " + w);
    } else if (start.script.empty()) {
      start.script = w;
    } else {
      return usage(err, "--keys takes one script");
    }
  }
  if (start.script.empty()) return usage(err, "--keys needs a script");
  return start;
}

CommandStart runPrint(const std::vector<std::string>& rest, std::ostream& err,
                      const std::string& directory) {
  if (rest.empty() || isOption(rest[0])) return usage(err, "print needs the name of a return");
  if (batchReturnName(rest[0], err).empty()) return done(1);
  BatchPrintSetup setup;
  setup.directory = directory;
  setup.groupOfScreen = [](std::string_view screen) -> const char* {
    int row = Catalogue().find(screen);
    return row < 0 ? nullptr : kCatalogueRows[row].prints;
  };
  std::string error;
  int status = batchPrint(rest, setup, error);
  if (status == 2) return usage(err, error);
  if (status != 0) err << "corv92: " << error << "\n";
  return done(status);
}

}  // namespace

CommandStart runCommandLine(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err, const std::string& directory) {
  if (args.empty()) return CommandStart{CommandStart::kInteractive, 0, {}, {}, {}};
  const std::string& command = args[0];
  std::vector<std::string> rest(args.begin() + 1, args.end());
  std::vector<std::string> plain, options;

  if (isSwitch(command)) {
    for (const std::string& w : rest) {
      if (!isSwitch(w)) return usage(err, "unknown argument " + w);
    }
    return CommandStart{CommandStart::kInteractive, 0, args, {}, {}};
  }
  if (command == "--help" || command == "-h") {
    if (!rest.empty()) return usage(err, "--help takes nothing");
    out << kUsage;
    return done(0);
  }
  if (command == "--version") {
    if (!rest.empty()) return usage(err, "--version takes nothing");
    out << "corv92 (Corvalis/1040) 1992 v1.0\n";
    return done(0);
  }
  if (command == "--init") return runInit(rest, out, err, directory);
  if (command == "--keys") return runKeys(rest, err);
  if (command == "print") return runPrint(rest, err, directory);
  if (command == "calc") {
    if (!splitOptions(rest, {"--quiet"}, plain, options, err)) return done(2);
    if (plain.empty()) return usage(err, "calc needs the name of at least one return");
    CalcOutput output = has(options, "--quiet") ? CalcOutput::kWarningsOnly : CalcOutput::kSummary;
    return done(batchCalc(plain, out, err, directory, output));
  }
  if (command == "dump" || command == "check" || command == "repair") {
    if (!splitOptions(rest, {}, plain, options, err)) return done(2);
    if (plain.size() != 1) return usage(err, command + " takes the name of one return");
    if (command == "dump") return done(batchDump(plain[0], out, err, directory));
    if (batchReturnName(plain[0], err).empty()) return done(1);
    if (command == "check") return done(batchCheck(plain[0], out, err, directory));
    return done(batchRepair(plain[0], out, err, directory));
  }
  if (command == "load") {
    if (!splitOptions(rest, {"--as-is"}, plain, options, err)) return done(2);
    if (plain.size() != 2) return usage(err, "load takes the name of a return and a JSON file");
    LoadMode mode = has(options, "--as-is") ? LoadMode::kAsIs : LoadMode::kRecompute;
    return done(batchLoad(plain[0], plain[1], err, directory, mode));
  }
  if (isOption(command) || command.starts_with("-") || command.starts_with("/")) {
    return usage(err, "unknown option " + command);
  }
  return usage(err, "unknown command " + command);
}

}  // namespace corv
