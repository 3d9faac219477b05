// Loading whole files: line ends, encodings, repeated loads, the missing file.
// Files are written by the tests into a folder of their own, as raw bytes.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/ini_settings.h"

namespace {

namespace fs = std::filesystem;

// The notifier is a plain function pointer, so messages go to a global that the tests inspect and
// SetUp clears.
std::vector<std::string> g_messages;
void RecordMessage(const std::string& message) { g_messages.push_back(message); }

class IniLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the Xs in place, giving each test a new folder that TearDown removes with
    // everything in it.
    char pattern[] = "/tmp/tf-ini-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    g_messages.clear();
    // The previous notifier is kept so TearDown can restore it.
    previous_ = SetMissingFileNotifier(&RecordMessage);
  }
  void TearDown() override {
    SetMissingFileNotifier(previous_);
    fs::remove_all(folder_);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder_ + "/" + name;
    // Binary mode, so the bytes, line ends included, reach the file unchanged.
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
  }
  // Returns a copy, as the settings object ends with this call; a failed read also fails the test.
  IniSettings::Table LoadBytes(const std::string& bytes) {
    IniSettings settings;
    EXPECT_TRUE(settings.LoadFromPath(Write("hook.ini", bytes)));
    return settings.Sections();
  }

  std::string folder_;
  MissingFileNotifier previous_ = nullptr;
};

using Table = IniSettings::Table;

// Keeps NUL bytes inside a literal, where a const char* constructor would stop; N - 1 leaves out
// the terminator.
template <size_t N>
std::string WithZeros(const char (&bytes)[N]) {
  return std::string(bytes, N - 1);
}

TEST_F(IniLoad, FileReadsIntoSectionsWithLaterValuesWinning) {
  const Table got = LoadBytes(
      "TOP=1\n"            // before the first header: the section with the empty name
      "[GLOBAL]\n"
      "MODE = 1\n"
      "MODE=2\n"           // a key given twice keeps the later value
      "[FONT]\n"
      "OLD=x\n"
      "[FONT]\n"           // a header given twice empties its section
      "FONTNAME=\xE5\xAE\x8B\xE4\xBD\x93\n"  // UTF-8 in the file, GBK in the table
      "LAST=no line end");
  // FONT holds only the entries after its second header, so OLD is gone; TOP sits in the section
  // with the empty name.
  const Table want = {
      {"", {{"TOP", "1"}}},
      {"GLOBAL", {{"MODE", "2"}}},
      {"FONT", {{"FONTNAME", "\xCB\xCE\xCC\xE5"}, {"LAST", "no line end"}}},
  };
  EXPECT_EQ(got, want);
}

TEST_F(IniLoad, LineEndsAndStrayBytes) {
  const struct {
    const char* what;
    std::string bytes;
    Table want;
  } cases[] = {
      {"CR LF reads as LF", "[G]\r\nA = 1 \r\nB=\r\n", {{"G", {{"A", "1"}, {"B", ""}}}}},
      {"last line without line end", "[G]\nA=1", {{"G", {{"A", "1"}}}}},
      {"last line ending in CR", "[G]\nA=1\r", {{"G", {{"A", "1"}}}}},
      {"CR CR LF keeps one CR, which the value drops", "[G]\r\nA=1\r\r\n", {{"G", {{"A", "1"}}}}},
      {"a lone CR is no line end", "[G]\nA=1\rB=2\n", {{"G", {{"A", "1B=2"}}}}},
      {"NUL ends the usable text of its line", WithZeros("[G]\nA=1\0B=2\n\0C=3\nD=4"),
       {{"G", {{"A", "1"}, {"D", "4"}}}}},
      {"BOM is converted with the first line", "\xEF\xBB\xBFKEY=1\n[G]\nA=1\n",
       {{"", {{"?KEY", "1"}}}, {"G", {{"A", "1"}}}}},
      {"BOM before a header leaves the header", "\xEF\xBB\xBF[G]\nA=1\n", {{"G", {{"A", "1"}}}}},
      {"a line saved as GBK keeps its ASCII", "[G]\nNAME=\xCB\xCE\xCC\xE5\n",
       {{"G", {{"NAME", "????"}}}}},
      {"GBK brackets from UTF-8 make a header", "[G]\nA=\xE4\xB9\x95x\xE4\xB9\x9A\nB=1\n",
       {{"G", {}}, {"x\x81", {{"B", "1"}}}}},
      {"empty file", "", {}},
  };
  // The expected tables are the bytes after conversion: the BOM comes out as '?' before KEY, and a
  // converted line can contain brackets and so turn into a header, which leaves G empty and puts B
  // under the new section.
  for (const auto& c : cases) EXPECT_EQ(LoadBytes(c.bytes), c.want) << c.what;
}

TEST_F(IniLoad, SameTableFromLfAndCrLfAndFromLoadingTwice) {
  // "[]" names the section that already holds A=0 and empties it, so the empty-named section ends
  // with only B=2.
  const std::string lf = "A=0\n[GLOBAL]\nMODE=1 # x\nMODE=3\n[]\nB=2\n[FONT]\nF=a\n[FONT]\nG=b\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const Table once = LoadBytes(lf);
  EXPECT_EQ(LoadBytes(crlf), once);

  IniSettings twice;
  const std::string path = Write("twice.ini", lf);
  EXPECT_TRUE(twice.LoadFromPath(path));
  // The second load adds A=0 to the existing empty-named section again, then "[]" clears it again,
  // so the table matches a single load.
  EXPECT_TRUE(twice.LoadFromPath(path));
  EXPECT_EQ(twice.Sections(), once);
}

TEST_F(IniLoad, LaterLoadReplacesOnlyTheSectionsItNames) {
  IniSettings settings;
  EXPECT_TRUE(settings.LoadFromPath(Write("a.ini", "[A]\nx=1\n[B]\ny=2\n")));
  // Only A is named again, so its entries are replaced and B stays.
  EXPECT_TRUE(settings.LoadFromPath(Write("b.ini", "[A]\nz=3\n")));
  EXPECT_EQ(settings.Sections(), (Table{{"A", {{"z", "3"}}}, {"B", {{"y", "2"}}}}));
}

TEST_F(IniLoad, LongLinesAndBigFilesAreReadWhole) {
  // A 3 MiB value and 20000 further lines pass the 64 KiB read chunk many times.
  const std::string value(3 << 20, 'v');
  std::string text = "[G]\nLONG=" + value + "\n";
  for (int i = 0; i < 20000; ++i) text += "K" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  IniSettings settings;
  EXPECT_TRUE(settings.LoadFromPath(Write("big.ini", text)));
  EXPECT_EQ(settings.GetString("G", "LONG", ""), value);
  EXPECT_EQ(settings.GetInt("G", "K19999", -1), 19999);
}

TEST_F(IniLoad, MissingFileShowsPathEveryTimeAndKeepsTheTable) {
  IniSettings settings;
  EXPECT_TRUE(settings.LoadFromPath(Write("hook.ini", "[GLOBAL]\nMODE=2\n")));
  const std::string missing = folder_ + "/absent.ini";
  // Each failed load reports again, and neither changes the MODE already loaded.
  EXPECT_FALSE(settings.LoadFromPath(missing));
  EXPECT_FALSE(settings.LoadFromPath(missing));
  EXPECT_EQ(g_messages, (std::vector<std::string>{missing + " not found!", missing + " not found!"}));
  EXPECT_EQ(settings.GetInt("GLOBAL", "MODE", 0), 2);
}

TEST_F(IniLoad, LoadLooksInTheExecutablesFolder) {
  const std::string name = "tf-no-such-settings-" + std::to_string(getpid()) + ".ini";
  // The expected folder is worked out separately from the same link that ExecutablePath reads.
  const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
  IniSettings settings;
  EXPECT_FALSE(settings.Load(name));
  EXPECT_EQ(g_messages, std::vector<std::string>{(folder / name).string() + " not found!"});
}

TEST(SettingsPath, CutsAtTheLastSeparator) {
  // Dots in a folder name do not matter; only the last separator cuts.
  EXPECT_EQ(SettingsPath("C:\\Games\\v1.2\\game.exe", "hook.ini", '\\'),
            "C:\\Games\\v1.2\\hook.ini");
  EXPECT_EQ(SettingsPath("/opt/game/bin/game", "hook.ini", '/'), "/opt/game/bin/hook.ini");
}

}  // namespace
