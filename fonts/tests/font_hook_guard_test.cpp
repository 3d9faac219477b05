#include "fonts/font_hook_guard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "encoding/platform.h"
#include "settings/hook_ini.h"
#include "settings/ini_settings.h"

TEST(FontHookGuard, OnlyTheOutermostHookOfAThreadRewrites) {
  {
    FontHookGuard outer;
    EXPECT_TRUE(outer.Outermost());
    {
      FontHookGuard inner;  // the system's own font call inside the hook
      EXPECT_FALSE(inner.Outermost());
      FontHookGuard deeper;
      EXPECT_FALSE(deeper.Outermost());
    }
    // Leaving an inner call does not end the outer one.
    FontHookGuard again;
    EXPECT_FALSE(again.Outermost());
    // Other threads are not held back.
    bool otherOutermost = false;
    std::thread([&] { otherOutermost = FontHookGuard().Outermost(); }).join();
    EXPECT_TRUE(otherOutermost);
  }
  FontHookGuard next;
  EXPECT_TRUE(next.Outermost());
}

namespace {
std::vector<bool> g_boxFontOutermost;
// Stands in for the missing-file box, which makes fonts of its own. The load
// may come from a title hook, with no font hook running on the thread.
void BoxMakingAFont(const std::string&) { g_boxFontOutermost.push_back(FontHookGuard().Outermost()); }
}  // namespace

TEST(FontHookGuard, TheMissingFileBoxsFontsPassThrough) {
  std::remove(SettingsPath(ExecutablePath(), kHookIniFileName, kPathSeparator).c_str());
  const MissingFileNotifier previous = SetMissingFileNotifier(&BoxMakingAFont);
  IniSettings settings;
  LoadHookIni(&settings);
  SetMissingFileNotifier(previous);
  EXPECT_EQ(g_boxFontOutermost, std::vector<bool>{false});
  EXPECT_TRUE(FontHookGuard().Outermost());  // the game's next request is rewritten
}
