// Both pages of a graphic Form 1040 with 60 data lines each, from the start of graphic
// printing to its end, in the LaserJet (0) and DeskJet (1) modes; and the picture of the
// DeskJet's stream.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "print/graphic_device.h"
#include "print/graphic_form1040.h"
#include "print/page_drawing.h"
#include "print/pcl_render.h"

namespace corv {
namespace {

std::vector<std::string> dataLines() {
  std::vector<std::string> lines;
  for (int k = 0; k < 60; ++k) {
    std::string line(74, ' ');
    line.replace(k % 2 ? 48 : 62, 11, "   123,456.");
    if (k < 6) line.replace(6, 20, "WALTER AND EDNA OLD ");
    lines.push_back(line);
  }
  return lines;
}

std::string printBothPages(int mode) {
  static const std::vector<std::string> lines = dataLines();
  GraphicDevice device;
  std::string out;
  device.startGraphic(mode, [&out](std::string_view b) { out.append(b); });
  for (int page = 1; page <= 2; ++page) {
    device.startPage(storedPageDrawing(page));
    for (const std::string& line : lines) device.renderLine(line);
    device.finishPage();
  }
  device.endGraphic();
  return out;
}

void BM_GraphicPages(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = printBothPages(static_cast<int>(state.range(0)));
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GraphicPages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PictureOfDeskJetPages(benchmark::State& state) {
  const std::string stream = printBothPages(1);
  for (auto _ : state) benchmark::DoNotOptimize(renderPcl(stream));
}
BENCHMARK(BM_PictureOfDeskJetPages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corv
