#include "fonts/font_hook_guard.h"

namespace {
thread_local bool t_inFontHook = false;
}

FontHookGuard::FontHookGuard() : outermost_(!t_inFontHook) { t_inFontHook = true; }

FontHookGuard::~FontHookGuard() {
  if (outermost_) t_inFontHook = false;
}
