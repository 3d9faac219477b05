#include "fonts/font_hook_guard.h"

#include "settings/hook_ini.h"

namespace {
thread_local bool t_inFontHook = false;
}

// Inside a load of hook.ini the request is the missing-file box's own.
FontHookGuard::FontHookGuard() : outermost_(!t_inFontHook && !InsideHookIniLoad()) {
  if (outermost_) t_inFontHook = true;
}

FontHookGuard::~FontHookGuard() {
  if (outermost_) t_inFontHook = false;
}
