// The layout interpreter: a 60-line form page (text, leaders, check boxes and amounts on
// most lines) interpreted into print lines, alone and encoded into a print file.
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "platform/headless_backend.h"
#include "print/layout.h"
#include "print/layout_source.h"
#include "print/output.h"

namespace corv {
namespace {

// A page like a Form 1040 page: 60 lines, an amount on most of them.
std::string pageSource() {
  std::string s = "picture: ##,###,##0.-\n";
  for (int i = 0; i < 60; ++i) {
    std::string number = std::to_string(i + 1);
    if (i % 10 == 0) {
      s += "|  " + number + "  [_] A check box for line " + number + "      [_] and another\n";
      s += "= w" + std::to_string(i % 50) + " w" + std::to_string(i % 50 + 1) + "\n";
    } else if (i % 7 == 0) {
      s += "|" + std::string(20, ' ') + "Heading line " + number + "\n";
    } else {
      std::string caption = "   " + number + "  Amount of line " + number + " ";
      s += "|" + caption + std::string(60 - caption.size(), '.') + "############\n";
      s += "= F" + std::to_string(i) + "\n";
    }
  }
  return s;
}

struct Fixture {
  Fixture() : backend({}, "/dev/null"), con(model, backend), output(con), interpreter(output) {
    Diagnostics d;
    bytes = compileLayoutSource("page.lay", pageSource(), d);
    layout = PrintLayout::fromBytes(bytes);
    interpreter.bindings = standardBindings(records, preparer, scratch);
    for (int i = 0; i < 60; ++i) records.screen.slots[i] = i * 12345 - 300000;
    scratch.startInstance(false);
    for (int i = 0; i < 60; i += 2) scratch.PrintText[i] = 'X';
  }
  ScreenModel model;
  HeadlessBackend backend;
  Console con;
  RecordBuffers records;
  FormRecord preparer{4, 176, false};
  PrintScratch scratch;
  PrintOutput output;
  LayoutInterpreter interpreter;
  std::vector<uint8_t> bytes;
  PrintLayout layout;
};

void BM_InterpretPage(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.interpreter.startInstance(&f.layout, false, false);
    f.interpreter.printSection(0);
    benchmark::DoNotOptimize(f.interpreter.line());
  }
}
BENCHMARK(BM_InterpretPage);

void BM_PrintPageToFile(benchmark::State& state) {
  Fixture f;
  f.output.openFile("/dev/null", false);
  PrinterSettings settings;
  settings.boldData = true;
  settings.underlineAlternateLines = true;
  settings.boldOn = "^[E";
  settings.boldOff = "^[F";
  settings.underlineOn = "^[-1";
  settings.underlineOff = "^[-0";
  f.output.prepareCodes(settings);
  for (auto _ : state) {
    f.interpreter.startInstance(&f.layout, false, false);
    f.interpreter.printSection(0);
    f.output.endOfForm(f.interpreter.instance, false);
  }
  f.output.closeOutput();
}
BENCHMARK(BM_PrintPageToFile);

}  // namespace
}  // namespace corv
