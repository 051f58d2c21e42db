/*
 * Two nested loops: the inner one takes keys until an answer other than kStay ends the pass, the
 * outer one starts passes until a screen is left or dropped.
 */
#include "screens/screen_loop.h"

namespace corv {

namespace {

// One pass from its start to the key that ends it.
ScreenNext runPass(const ScreenHooks& hooks) {
  if (!hooks.start()) return ScreenNext::kDropped;
  // Built only after start succeeded, so a refused pass gets no endPass.
  struct PassEnd {
    const ScreenHooks& hooks;
    ~PassEnd() {
      if (hooks.endPass) hooks.endPass();
    }
  } passEnd{hooks};
  for (;;) {
    hooks.beforeKey();
    std::optional<KeyCode> k = hooks.nextKey();
    if (!k) continue;
    ScreenNext next = hooks.answerKey(*k);
    if (next != ScreenNext::kStay) return next;
  }
}

}  // namespace

bool runScreenLoop(const ScreenHooks& hooks) {
  for (;;) {
    switch (runPass(hooks)) {
      case ScreenNext::kStay:
      case ScreenNext::kRestart:
        continue;
      case ScreenNext::kLeft:
        return true;
      case ScreenNext::kDropped:
        return false;
    }
  }
}

}  // namespace corv
