#include "print/graphic_form1040.h"

#include <string>
#include <vector>

#include "print/drawing_writer.h"
#include "print/layout.h"

namespace corv {

namespace {

std::vector<uint8_t> standIn(int page) {
  constexpr int kLeft = 900, kWidth = 28800 - 1800, kLines = 60;
  DrawingWriter w;
  w.x(kLeft).down(900).font(2).text(page == 1 ? "1040" : "2").font(1).right(400);
  w.text(page == 1 ? "U.S. Individual Income Tax Return  1992" : "Form 1040 (1992)  Page 2", 140);
  // A rule a little under each text line position, and the last a little below the 60th.
  w.x(kLeft).down(kFirstTextLine + 120 - 900).rule(12, kWidth);
  for (int k = 1; k < kLines; ++k) w.down(kTextLineStep).rule(12, kWidth);
  return w.end().bytes();
}

}  // namespace

std::span<const uint8_t> standInPageDrawing(int page) {
  static const std::vector<uint8_t> page1 = standIn(1), page2 = standIn(2);
  return page == 1 ? page1 : page2;
}

bool graphicModeBuilt(GraphicMode mode) {
  return mode != GraphicMode::kNone;
}

bool GraphicForm1040::start(GraphicMode mode, PrintOutput& output) {
  return device_.startGraphic(static_cast<int>(mode),
                              [&output](std::string_view bytes) { output.putText(bytes); });
}

void GraphicForm1040::startPage(int page, LayoutInterpreter& interpreter) {
  device_.startPage(drawings_(page));
  interpreter.graphicPage = [this](const PrintLine& line) { device_.renderLine(line.text()); };
}

void GraphicForm1040::finishPage(LayoutInterpreter& interpreter) {
  device_.finishPage();
  interpreter.graphicPage = [](const PrintLine&) {};
}

}  // namespace corv
