// The print run's graphic Form 1040 on a LaserJet, DeskJet or Epson-class printer: a GraphicDevice
// whose bytes go to the run's output, fed with the page drawings and the lines of the
// Form 1040 page layouts.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "print/graphic_device.h"
#include "print/print_run.h"

namespace corv {

// The drawing of page 1 or page 2 of Form 1040.
using PageDrawings = std::function<std::span<const uint8_t>(int page)>;

// A plain stand-in for the drawings of the official form: the form's title, a frame and
// a rule under each text line position, passing the 60 text line positions of a page.
std::span<const uint8_t> standInPageDrawing(int page);

// Whether the graphic Form 1040 can be drawn for the mode.
bool graphicModeBuilt(GraphicMode mode);

class GraphicForm1040 : public GraphicPrinting {
 public:
  explicit GraphicForm1040(PageDrawings drawings = standInPageDrawing)
      : drawings_(std::move(drawings)) {}
  bool start(GraphicMode mode, PrintOutput& output) override;
  void startPage(int page, LayoutInterpreter& interpreter) override;
  void finishPage(LayoutInterpreter& interpreter) override;
  void restorePlainFont() override { device_.stopFont(); }
  void end() override { device_.endGraphic(); }

  GraphicDevice& device() { return device_; }

 private:
  PageDrawings drawings_;
  GraphicDevice device_;
};

}  // namespace corv
