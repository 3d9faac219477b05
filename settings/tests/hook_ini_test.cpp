// The one load of hook.ini that every hook uses, and its re-entry rule.

#include "settings/hook_ini.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "encoding/platform.h"
#include "settings/ini_settings.h"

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

// The snapshot reader against a file that editors keep changing.
namespace {

class SnapshotReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // In memory where there is such a folder: a disk would flush at every rename.
    const std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : testing::TempDir();
    path_ = folder + "tf-snapshot-" + std::to_string(getpid()) + ".ini";
    previous_ = SetMissingFileNotifier(&CountBox);
    g_boxes = 0;
  }
  void TearDown() override {
    SetMissingFileNotifier(previous_);
    std::remove(path_.c_str());
    std::remove((path_ + ".tmp").c_str());
  }
  static void CountBox(const std::string&) { ++g_boxes; }

  static void WriteTo(const std::string& path, const char* mode, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), mode);
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // The ways editors and tools save a file.
  void Save(int way, const std::string& text) {
    switch (way % 4) {
      case 0: WriteTo(path_, "wb", text); break;    // truncate and write
      case 1: WriteTo(path_, "r+b", text); break;   // overwrite in place, same size
      case 2:                                        // delete, then create anew
        std::remove(path_.c_str());
        WriteTo(path_, "wb", text);
        break;
      case 3:                                        // write beside, rename over
        WriteTo(path_ + ".tmp", "wb", text);
        std::rename((path_ + ".tmp").c_str(), path_.c_str());
        break;
    }
  }
  // As if the file had been saved an hour ago, so a snapshot of it may be reused.
  void MakeOld() {
    const timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), old, 0), 0);
  }
  std::string Face() {
    return SettingsOf(ReadSettingsFile(path_)).GetString("FONT", "FONTNAME", "(none)");
  }

  static int g_boxes;
  std::string path_;
  MissingFileNotifier previous_ = nullptr;
};
int SnapshotReader::g_boxes = 0;

// Always the same size.
std::string FaceName(int n) {
  char face[16];
  std::snprintf(face, sizeof face, "Face%04d", n % 10000);
  return face;
}

std::string IniWithFace(int n) { return "[FONT]\nFONTNAME=" + FaceName(n) + "\n"; }

}  // namespace

TEST_F(SnapshotReader, EveryEditIsSeenAtTheNextRead) {
  int stale = 0;
  for (int i = 0; i < 10000; ++i) {
    // Same size, many within one timestamp tick; every few rounds the file is
    // made old first, so a snapshot of it is reused until the edit.
    if (i % 8 == 0) {
      Save(i, IniWithFace(i));
      MakeOld();
      Face();
      Face();  // reused
      ++i;
    }
    Save(i / 3, IniWithFace(i));
    if (Face() != FaceName(i)) ++stale;
  }
  EXPECT_EQ(stale, 0);
  EXPECT_EQ(g_boxes, 0);
}

TEST_F(SnapshotReader, AnUnchangedOldFileIsReadOnceARecentOneEveryTime) {
  Save(0, IniWithFace(1));
  long before = HookIniFileReads();
  Face();
  Face();
  // Written just now: it may still change within its timestamp tick.
  EXPECT_EQ(HookIniFileReads() - before, 2);

  MakeOld();
  before = HookIniFileReads();
  const HookIniSnapshot first = ReadSettingsFile(path_);
  EXPECT_EQ(ReadSettingsFile(path_), first);
  EXPECT_EQ(ReadSettingsFile(path_), first);
  EXPECT_EQ(HookIniFileReads() - before, 1);
  EXPECT_EQ(SettingsOf(first).GetString("FONT", "FONTNAME", ""), "Face0001");
}

TEST_F(SnapshotReader, AMissingFileShowsItsBoxAtEveryReadAndDropsTheSnapshot) {
  Save(0, IniWithFace(7));
  MakeOld();
  EXPECT_EQ(Face(), "Face0007");
  std::remove(path_.c_str());
  EXPECT_EQ(ReadSettingsFile(path_), nullptr);
  EXPECT_EQ(ReadSettingsFile(path_), nullptr);
  EXPECT_EQ(g_boxes, 2);
  // The same bytes with the same old time again: read afresh, not the old copy.
  Save(0, IniWithFace(8));
  MakeOld();
  const long before = HookIniFileReads();
  EXPECT_EQ(Face(), "Face0008");
  EXPECT_EQ(HookIniFileReads() - before, 1);
}
