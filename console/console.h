// The console: the screen output and the event stream over one back end, with the state
// the prompts share (the text window, the hot letters of the open prompt box). One
// instance, owned by the program.
#pragma once

#include <string>
#include <vector>

#include "console/input.h"
#include "console/video.h"
#include "platform/backend.h"
#include "platform/screen_model.h"

namespace corv {

struct HotLetter {
  int row;
  int column;
  char letter;  // upper case
};

struct Console {
  Console(ScreenModel& model, Backend& backend)
      : backend(backend), video(model, backend), input(video, backend) {}

  Backend& backend;
  Video video;
  Input input;

  // The one text window (help lines, hints): at most one is open at a time.
  ScreenWindow textWindow;
  bool textWindowOpen = false;
  // Hot letters of the open prompt box.
  std::vector<HotLetter> hotLetters;
  // The key-label flags last drawn.
  int keyFlags = 0;
};

}  // namespace corv
