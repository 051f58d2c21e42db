// Screen drawing and the headless walk through the catalogue.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "core/main_loop.h"
#include "core/program.h"
#include "platform/headless_backend.h"
#include "screens/screen_text.h"
#include "screens/stored_screens.h"
#include "storage/side_files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace corv {
namespace {

// Draws every catalogue screen's text into the cell array, one per iteration.
void BM_DrawScreenText(benchmark::State& state) {
  ScreenModel model;
  HeadlessBackend backend({}, "/dev/null");
  Video video(model, backend);
  int row = 0;
  for (auto _ : state) {
    const StoredScreen& s = storedScreen(row);
    drawScreenText(video, s.definition, s.definitionSize, {});
    benchmark::DoNotOptimize(model.cells.data());
    row = (row + 1) % kCatalogueSize;
  }
}
BENCHMARK(BM_DrawScreenText);

// Fills all 2000 cells through putString, as a screen full of text does.
void BM_FullScreenOfText(benchmark::State& state) {
  ScreenModel model;
  HeadlessBackend backend({}, "/dev/null");
  Video video(model, backend);
  std::string line(80, 'x');
  for (auto _ : state) {
    for (int r = 0; r < 25; ++r) video.writeAt(0, r, line);
    benchmark::DoNotOptimize(model.cells.data());
  }
}
BENCHMARK(BM_FullScreenOfText);

// A working directory with the default side files, made once.
const std::string& workDirectory() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv92-bench-XXXXXX").string();
    std::string path = mkdtemp(pattern.data()) ? pattern : ".";
    writeDefaultSideFiles(path);
    return path;
  }();
  return dir;
}

// Page Down from the sign-on screen through all 111 screens, headless.
void BM_WalkAllScreens(benchmark::State& state) {
  for (auto _ : state) {
    // The W-2 screen offers the return list (ESC) and its message (ESC) on the way.
    HeadlessBackend backend(parseKeyScript("ESC PGDN*10 ESC ESC PGDN*100"), "/dev/null");
    Program p(backend, workDirectory());
    try {
      startProgram(p, {});
      runMainLoop(p);
    } catch (const ScriptExhausted&) {
    }
    benchmark::DoNotOptimize(p.ctx.screenIndex);
  }
}
BENCHMARK(BM_WalkAllScreens)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corv
