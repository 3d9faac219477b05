// The one load of hook.ini that every hook uses, and its re-entry rule.

#include "settings/hook_ini.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "settings/ini_settings.h"
#include "settings/platform.h"

namespace {

int g_notified = 0;
std::vector<bool> g_innerLoads;
std::vector<bool> g_insideLoad;

// Stands in for the missing-file box, which creates windows and fonts that
// come back into the hooks, of either kind.
void ReenteringNotifier(const std::string&) {
  ++g_notified;
  g_insideLoad.push_back(InsideHookIniLoad());
  if (g_notified > 1) return;
  IniSettings inner;
  g_innerLoads.push_back(LoadHookIni(&inner));
  // Another thread is not held back by this one's load.
  bool otherThread = true;
  std::thread([&] {
    IniSettings other;
    otherThread = LoadHookIni(&other);
  }).join();
  g_innerLoads.push_back(otherThread);
}

}  // namespace

TEST(LoadHookIni, ALoadEnteredAgainFromTheMissingFileBoxShowsNoSecondBox) {
  std::remove(SettingsPath(ExecutablePath(), kHookIniFileName, kPathSeparator).c_str());
  const MissingFileNotifier previous = SetMissingFileNotifier(&ReenteringNotifier);
  for (int round = 0; round < 2; ++round) {  // the flag is down again after a load
    SCOPED_TRACE(round);
    g_notified = 0;
    g_innerLoads.clear();
    g_insideLoad.clear();
    IniSettings settings;
    EXPECT_FALSE(InsideHookIniLoad());
    EXPECT_FALSE(LoadHookIni(&settings));
    EXPECT_FALSE(InsideHookIniLoad());
    // The inner load on the same thread: no box. The other thread's: its own box.
    EXPECT_EQ(g_innerLoads, (std::vector<bool>{false, false}));
    EXPECT_EQ(g_notified, 2);
    EXPECT_EQ(g_insideLoad, (std::vector<bool>{true, true}));
  }
  SetMissingFileNotifier(previous);
}

TEST(SwitchOn, OnlyExactlyOne) {
  IniSettings settings;
  settings.LoadFromText("[S]\nONE=1\nPADDED= 1 \nTWO=2\nTEXT=yes\nPLUS=+1\nTRAIL=1x\n");
  EXPECT_TRUE(SwitchOn(settings, "S", "ONE"));
  EXPECT_TRUE(SwitchOn(settings, "S", "PADDED"));
  EXPECT_TRUE(SwitchOn(settings, "S", "PLUS"));
  EXPECT_TRUE(SwitchOn(settings, "S", "TRAIL"));  // read as a number: 1
  EXPECT_FALSE(SwitchOn(settings, "S", "TWO"));
  EXPECT_FALSE(SwitchOn(settings, "S", "TEXT"));
  EXPECT_FALSE(SwitchOn(settings, "S", "MISSING"));
  EXPECT_FALSE(SwitchOn(settings, "s", "ONE"));
}
