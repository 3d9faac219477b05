/*
 * Runs the typeferry-text command in-process through RunTextCommand on files of a fresh temporary
 * folder, checking its output lines, exit codes and the bytes it writes. Encode turns a UTF-8
 * script into Shift-JIS with tunnel codes and grows the table; decode reads an encoded file back
 * through that table; check compares an encoded file's characters with the faces of a font. The
 * tests cover the low pool count, files left as they were on bad input, writing through symbolic
 * links, the table lock, the table's own lines, the user's language and usage mistakes.
 */
#include "tools/text/text_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "text/tunnel_table.h"
#include "tools/text/tests/installed_fonts.h"
#include "tools/text/text_messages.h"
#include "tools/tool_io.h"

namespace texttool {
namespace {

using installed_fonts::kDejaVu;
using installed_fonts::kWqy;

// A fresh folder per test, removed at its end.
class TextCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place and creates the folder, so `name` then holds its path;
    // a failure stops the test before dir_ is set.
    char name[] = "/tmp/typeferry-text-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  // The quotes keep the folder path one shell word.
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  bool Exists(const std::string& name) const { return access(Path(name).c_str(), F_OK) == 0; }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Runs the command; names that are files of the folder become its paths.
  CommandOutput Run(std::vector<std::string> args,
                    Language language = Language::English) const {
    for (std::string& a : args) {
      // An argument becomes a folder path when it has a dot, is not absolute and is not an option:
      // t.tbl becomes dir_/t.tbl, and so does no/such/folder/out.sjs, while the installed font
      // paths, "0" or zh-TW stay as given.
      if (a.find('.') != std::string::npos && a[0] != '/' && a.compare(0, 2, "--") != 0) {
        a = Path(a);
      }
    }
    return RunTextCommand(args, language);
  }

  std::string dir_;
};

// A translator's script: BOM, CR LF, ASCII, kana, full-width punctuation and
// Chinese that Shift-JIS lacks.
const char kScript[] =
    "\xEF\xBB\xBF第一章　我们的故事\r\n"
    "“你好，世界！”Alice说。あいう カタカナ ｶﾀｶﾅ\r\n"
    "这是最后一行……\r\n";

// A translator learns which characters depend on the library's own decoding:
// codes of the low pool, new or from the table, counted once per character.
TEST_F(TextCommand, EncodeCountsTheCharactersOfTheLowPool) {
  // The table gives 们 and 这 the first two low-pool codes, so the runs only have to find them
  // there.
  const std::vector<uint16_t> low = text::PoolCodes(text::CodePool::Low);
  char table[96];
  // %04X writes each code as the four hex digits a table line needs; 96 bytes hold the header and
  // both lines.
  std::snprintf(table, sizeof table,
                "# typeferry-text table 1\n%04X=\xE4\xBB\xAC\n%04X=\xE8\xBF\x99\n",  // 们, 这
                low[0], low[1]);
  Write("t.tbl", table);
  struct Case {
    const char* text;
    const char* line;  // the line expected, or nullptr for none
  };
  const Case cases[] = {
      {"\xE4\xBB\xAC\xE4\xBD\xA0\xE4\xBB\xAC\n",  // 们你们: one, counted once
       "\n1 of these characters has a code of the low pool (trail byte 01-3F). "},
      {"\xE4\xBB\xAC\xE8\xBF\x99\n",  // 们这
       "\n2 of these characters have codes of the low pool (trail byte 01-3F). "},
      {"\xE4\xBD\xA0\n", nullptr},  // 你: the user area only
  };
  // in.txt is rewritten for each case while the table carries on between runs, so 你, added by the
  // first case, is already in the table by the third.
  for (const Case& c : cases) {
    Write("in.txt", c.text);
    const CommandOutput r = Run({"encode", "--table", "t.tbl", "in.txt", "out.sjs"});
    ASSERT_EQ(r.exitCode, kExitOk) << r.err;
    if (c.line) {
      EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
      // Whenever the count line appears, the advice to encode with --pools user follows it.
      EXPECT_NE(r.out.find("encode with --pools user.\n"), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.out.find("low pool (trail"), std::string::npos) << r.out;
    }
  }
}

TEST_F(TextCommand, EncodeDecodeAndCheckAScript) {
  Write("script.txt", kScript);
  CommandOutput r = Run({"encode", "--table", "t.tbl", "script.txt", "script.sjs"});
  ASSERT_EQ(r.exitCode, kExitOk) << r.err;
  // The four lacking characters are 们, 你, 说 and 这, leaving 1880 - 4 = 1876 user-area codes free
  // and the low pool untouched.
  EXPECT_EQ(r.out, "Encoded " + Path("script.txt") + " into " + Path("script.sjs") +
                       ": 4 characters Shift-JIS lacks went through tunnel codes, 4 of them new.\n"
                       "Table " + Path("t.tbl") +
                       ": 4 codes; free: 1876 in the user area, 3420 in the low pool.\n");
  // Codes go out from F040 in order of each character's first appearance in the script.
  EXPECT_EQ(Read("t.tbl"), "# typeferry-text table 1\nF040=们\nF041=你\nF042=说\nF043=这\n");
  // The output begins with the first line's own bytes, with no BOM before them.
  EXPECT_EQ(Read("script.sjs").substr(0, 8), "\x91\xE6\x88\xEA\x8F\xCD\x81\x40");

  r = Run({"decode", "--table", "t.tbl", "script.sjs", "back.txt"});
  ASSERT_EQ(r.exitCode, kExitOk) << r.err;
  // Decoding gives back the script without its 3-byte BOM, CR LF ends kept.
  EXPECT_EQ(Read("back.txt"), std::string(kScript).substr(3));
  EXPECT_EQ(r.out, "Decoded " + Path("script.sjs") + " into " + Path("back.txt") +
                       " (3 lines, UTF-8).\n");

  // A second run changes nothing: same bytes, same table.
  const std::string first = Read("script.sjs");
  // Re-encoding with the grown table finds all four characters in it and adds none.
  r = Run({"encode", "--table", "t.tbl", "script.txt", "script.sjs"});
  ASSERT_EQ(r.exitCode, kExitOk) << r.err;
  EXPECT_EQ(Read("script.sjs"), first);
  EXPECT_NE(r.out.find("4 characters Shift-JIS lacks went through tunnel codes, 0 of them new"),
            std::string::npos);
}

TEST_F(TextCommand, CheckListsWhatTheFontLacks) {
  ASSERT_TRUE(installed_fonts::Installed(kWqy));
  ASSERT_TRUE(installed_fonts::Installed(kDejaVu));
  Write("a.txt", "你好\n𠀀\n");
  Write("b.txt", "好A\n\n𠀀𠀀\n");
  ASSERT_EQ(Run({"encode", "--table", "t.tbl", "a.txt", "a.sjs"}).exitCode, kExitOk);
  ASSERT_EQ(Run({"encode", "--table", "t.tbl", "b.txt", "b.sjs"}).exitCode, kExitOk);

  CommandOutput r = Run({"check", "--font", kWqy, "--face", "0", "--table", "t.tbl", "a.sjs",
                         "b.sjs"});
  // A font lacking any of the characters gives kExitMissing, not kExitOk.
  EXPECT_EQ(r.exitCode, kExitMissing);
  EXPECT_EQ(r.out, std::string(kWqy) + ", face 0 \"WenQuanYi Micro Hei\": lacks 1 of the 4 "
                   "characters of 2 files:\n  𠀀 (U+20000): 3 times, first in " + Path("a.sjs") +
                   " line 2\n");

  r = Run({"check", "--font", kDejaVu, "--table", "t.tbl", "b.sjs"});
  EXPECT_EQ(r.exitCode, kExitMissing);
  EXPECT_NE(r.out.find("\"DejaVu Sans Book\": lacks 2 of the 3 characters of 1 file:\n  好 "
                       "(U+597D): 1 time, first in " + Path("b.sjs") + " line 1\n  𠀀 (U+20000): "
                       "2 times, first in " + Path("b.sjs") + " line 3\n"),
            std::string::npos)
      << r.out;

  Write("c.txt", "你好，世界\r\n");
  ASSERT_EQ(Run({"encode", "--table", "t.tbl", "c.txt", "c.sjs"}).exitCode, kExitOk);
  // Every face of the collection, or one by its name.
  r = Run({"check", "--font", kWqy, "--table", "t.tbl", "c.sjs"});
  EXPECT_EQ(r.exitCode, kExitOk) << r.out << r.err;
  // Without --face every face of the collection is reported on its own line; the 5 characters
  // leave out the CR LF.
  EXPECT_EQ(r.out, std::string(kWqy) + ", face 0 \"WenQuanYi Micro Hei\": has all 5 characters "
                   "of 1 file.\n" + kWqy + ", face 1 \"WenQuanYi Micro Hei Mono\": has all 5 "
                   "characters of 1 file.\n");
  // A face can be chosen by one of its Chinese names.
  r = Run({"check", "--font", kWqy, "--face", "文泉驿等宽微米黑", "--table", "t.tbl", "c.sjs"});
  EXPECT_EQ(r.out, std::string(kWqy) + ", face 1 \"WenQuanYi Micro Hei Mono\": has all 5 "
                   "characters of 1 file.\n");

  // Each refusal is one error line on err, nothing on out, and kExitBadInput.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } refused[] = {
      {{"check", "--font", kWqy, "--face", "2", "--table", "t.tbl", "c.sjs"},
       std::string(kWqy) + " has no face \"2\"; its faces: face 0 \"WenQuanYi Micro Hei\", face 1 "
       "\"WenQuanYi Micro Hei Mono\"."},
      {{"check", "--font", "t.tbl", "--table", "t.tbl", "c.sjs"},
       Path("t.tbl") + " is not a font file the system can open (TrueType or OpenType: .ttf, "
       ".otf, .ttc)."},
      {{"check", "--font", "none.ttf", "--table", "t.tbl", "c.sjs"},
       "cannot read the font file " + Path("none.ttf") + "."},
      {{"check", "--font", kWqy, "--table", "none.tbl", "c.sjs"},
       "there is no table " + Path("none.tbl") + ": decode and check read the table encode "
       "wrote (give it with --table T). Nothing was written."},
      {{"check", "--font", kWqy, "--table", "t.tbl", "c.txt"},
       // 你 is E4 BD A0: a kanji in Shift-JIS, then a byte it does not use.
       Path("c.txt") + ": line 1 (byte offset 2): bytes A0 are not Shift-JIS text. Nothing "
       "was written."},
  };
  for (const auto& c : refused) {
    r = Run(c.args);
    EXPECT_EQ(r.exitCode, kExitBadInput) << r.err;
    EXPECT_EQ(r.err, "typeferry-text: " + c.err + "\n");
    EXPECT_TRUE(r.out.empty());
  }
}

// Bad input: one line, the exit code, and the output and the table as they
// were (or still absent), with no temporary file left beside them.
TEST_F(TextCommand, BadInputLeavesEveryFileAsItWas) {
  // Fills every user-area code with characters from U+3400 on, so a run limited to --pools user
  // has no code left.
  std::string fullUser = "# typeferry-text table 1\n";
  char32_t c = 0x3400;
  for (uint16_t code : text::PoolCodes(text::CodePool::User)) {
    fullUser += text::FormatTableEntry({code, c++});
  }
  const char* kTable = "# typeferry-text table 1\nF040=你\n";
  const struct {
    const char* name;
    std::string input;
    const char* table;  // nullptr: no table
    std::vector<std::string> options;
    int exitCode;
    std::string err;  // after the folder
  } cases[] = {
      {"not UTF-8", "ok\n\xC4\xE3\xBA\xC3\n", kTable, {}, kExitBadInput,
       "/in.txt: line 2 (byte offset 3): not UTF-8 text (bytes C4 E3 BA C3): save the file as "
       "UTF-8. Nothing was written."},
      {"bad table line", "你", "# typeferry-text table 1\nF040=你\nF041 = 好\n", {}, kExitBadInput,
       "/t.tbl: line 3: not a code in four hex digits, '=' and one character. Nothing was "
       "written."},
      {"two characters, one code", "你",
       "\xEF\xBB\xBF# typeferry-text table 1\r\nF040=你\r\nF040=好\r\n", {}, kExitBadInput,
       "/t.tbl: line 3: this code already stands for another character on line 2. Nothing was "
       "written."},
      {"newer table", "你", "# typeferry-text table 2\nF040=你\n", {}, kExitBadInput,
       "/t.tbl: line 1: a table of version 2, newer than this program knows (1): use a newer "
       "TypeFerry. Nothing was written."},
      {"not a table", "你", "F040=你\n", {}, kExitBadInput,
       "/t.tbl: line 1: not a typeferry-text table (its first line must be \"# typeferry-text "
       "table 1\"). Nothing was written."},
      {"out of codes", "好\n你们", fullUser.c_str(), {"--pools", "user"}, kExitOutOfCodes,
       "/in.txt: line 2 (byte offset 4): no tunnel code is left for 你 (U+4F60): 2 characters "
       "have no code, after the 0 free codes of the user area F040-F9FC were given out: allow "
       "the low pool too with --pools user,low. Nothing was written."},
      {"control character", "a\xC2\x9B", nullptr, {}, kExitBadInput,
       "/in.txt: line 1 (byte offset 1): the control character U+009B is not in Shift-JIS, and "
       "no tunnel code can stand for it. Nothing was written."},
  };
  // Each case starts from an emptied folder with an old output in place, so any write to it or to
  // the table would show.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::system(("rm -f '" + dir_ + "'/*").c_str());
    Write("in.txt", k.input);
    Write("out.sjs", "the old output");
    if (k.table) Write("t.tbl", k.table);
    std::vector<std::string> args = {"encode", "--table", "t.tbl"};
    args.insert(args.end(), k.options.begin(), k.options.end());
    args.insert(args.end(), {"in.txt", "out.sjs"});
    const CommandOutput r = Run(args);
    EXPECT_EQ(r.exitCode, k.exitCode);
    // Every message starts with the folder path, so each expected line holds only what follows it.
    EXPECT_EQ(r.err, "typeferry-text: " + dir_ + k.err + "\n");
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(Read("out.sjs"), "the old output");
    if (k.table) {
      EXPECT_EQ(Read("t.tbl"), k.table);
    } else {
      EXPECT_FALSE(Exists("t.tbl"));
    }
    // No file named after the output or the table with .typeferry-new- and a process id may
    // remain; the id is this test's own since the command runs in-process.
    EXPECT_FALSE(Exists("out.sjs.typeferry-new-" + std::to_string(getpid())));
    EXPECT_FALSE(Exists("t.tbl.typeferry-new-" + std::to_string(getpid())));
  }

  // An output that cannot be written: the table is not touched either.
  Write("in.txt", "你们");
  Write("t.tbl", kTable);
  // The output's folder does not exist; the table, in which 们 would have gained a code, must keep
  // its old content.
  const CommandOutput r = Run({"encode", "--table", "t.tbl", "in.txt", "no/such/folder/out.sjs"});
  EXPECT_EQ(r.exitCode, kExitCannotWrite);
  EXPECT_EQ(r.err, "typeferry-text: cannot write " + Path("no/such/folder/out.sjs") +
                       ": the folder it goes in does not exist. Nothing was written.\n");
  EXPECT_EQ(Read("t.tbl"), kTable);
  // A missing input is bad input, not a write failure.
  const CommandOutput missing = Run({"encode", "--table", "t.tbl", "none.txt", "out.sjs"});
  EXPECT_EQ(missing.exitCode, kExitBadInput);
  EXPECT_EQ(missing.err, "typeferry-text: there is no " + Path("none.txt") +
                             ". Nothing was written.\n");
}

// A table or output that is a symbolic link is written through: the link
// stays, its target gets the new codes and keeps its permissions, so a later
// encode through the target itself gives the same codes.
TEST_F(TextCommand, LinksAreWrittenThroughAndPermissionsKept) {
  ASSERT_EQ(mkdir(Path("game").c_str(), 0755), 0);
  Write("game/shared.tbl", "# typeferry-text table 1\nF040=们\n");
  ASSERT_EQ(chmod(Path("game/shared.tbl").c_str(), 0640), 0);
  // link.tbl is a relative link, resolved from the folder, while out.sjs links by absolute path;
  // both must still be links after the run.
  ASSERT_EQ(symlink("game/shared.tbl", Path("link.tbl").c_str()), 0);
  Write("game/real.sjs", "old");
  ASSERT_EQ(symlink(Path("game/real.sjs").c_str(), Path("out.sjs").c_str()), 0);
  Write("s.txt", "们说\n");
  CommandOutput r = Run({"encode", "--table", "link.tbl", "s.txt", "out.sjs"});
  ASSERT_EQ(r.exitCode, kExitOk) << r.err;
  struct stat info;
  ASSERT_EQ(lstat(Path("link.tbl").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(lstat(Path("out.sjs").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(stat(Path("game/shared.tbl").c_str(), &info), 0);
  // The target keeps its 0640 permissions after being rewritten.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // 们 keeps F040 from the shared table and 说 takes the next free code, F041.
  EXPECT_EQ(Read("game/shared.tbl"), "# typeferry-text table 1\nF040=们\nF041=说\n");
  EXPECT_EQ(Read("game/real.sjs"), "\xF0\x40\xF0\x41\n");

  // Through the target: 说 keeps its code, 这 gets the next.
  Write("t.txt", "们说这\n");
  // Encoding through the target and decoding through the link read one table, so 这 gets F042 and
  // the text comes back whole.
  r = Run({"encode", "--table", "game/shared.tbl", "t.txt", "t.sjs"});
  ASSERT_EQ(r.exitCode, kExitOk) << r.err;
  r = Run({"decode", "--table", "link.tbl", "t.sjs", "back.txt"});
  ASSERT_EQ(r.exitCode, kExitOk) << r.err;
  EXPECT_EQ(Read("back.txt"), "们说这\n");
}

// One writer per table: while another holds the table, encode waits up to
// --wait, then fails with one line and writes nothing.
TEST_F(TextCommand, ATableInUseIsWaitedFor) {
  Write("t.tbl", "# typeferry-text table 1\nF040=你\n");
  Write("in.txt", "你们\n");
  {
    toolio::ExclusiveLock other;
    toolio::WriteResult failure;
    // `other` holds the table's lock for the rest of this block.
    ASSERT_EQ(other.Take(Path("t.tbl"), 0, &failure), toolio::ExclusiveLock::Outcome::Locked);
    // With --wait 0 the encode gives up at once, writing neither the output nor the table.
    const CommandOutput r = Run({"encode", "--wait", "0", "--table", "t.tbl", "in.txt", "o.sjs"});
    EXPECT_EQ(r.exitCode, kExitCannotWrite);
    EXPECT_EQ(r.err, "typeferry-text: the table " + Path("t.tbl") + " stayed in use by another "
                     "encode for the whole wait (--wait 0): run again when that one is done, or "
                     "wait longer with a larger --wait. Nothing was written.\n");
    EXPECT_FALSE(Exists("o.sjs"));
    EXPECT_EQ(Read("t.tbl"), "# typeferry-text table 1\nF040=你\n");
  }
  // Once the block has ended `other` no longer holds the lock, so the same run succeeds and 们 gets
  // F041.
  const CommandOutput r = Run({"encode", "--wait", "0", "--table", "t.tbl", "in.txt", "o.sjs"});
  EXPECT_EQ(r.exitCode, kExitOk) << r.err;
  EXPECT_EQ(Read("t.tbl"), "# typeferry-text table 1\nF040=你\nF041=们\n");
}

TEST_F(TextCommand, TheTableGrowsAtItsEndAndKeepsTheTranslatorsLines) {
  // The table starts with a BOM, uses CR LF, holds comment lines and an empty line, and ends
  // without a line end.
  const std::string table =
      "\xEF\xBB\xBF# typeferry-text table 1\r\n# names of chapter 1\r\nF041=你\r\n\r\n# end";
  Write("t.tbl", table);
  Write("in.txt", "你们说");
  ASSERT_EQ(Run({"encode", "--table", "t.tbl", "in.txt", "out.sjs"}).exitCode, kExitOk);
  // The table is kept byte for byte: a CR LF first ends its last line, then new entries follow
  // with its CR LF ends; 们 takes the free F040 below 你's F041, and 说 the next free code, F042.
  EXPECT_EQ(Read("t.tbl"), table + "\r\nF040=们\r\nF042=说\r\n");
  EXPECT_EQ(Read("out.sjs"), "\xF0\x41\xF0\x40\xF0\x42");
}

// A Chinese user gets Chinese lines, and --lang either way wins over the
// user's language; the files are the same bytes whatever the language.
TEST_F(TextCommand, SpeaksTheUsersLanguage) {
  Write("in.txt", "你们\n");
  // With Language::Chinese the summary is in Chinese; 2 new codes leave 1878 of the 1880 user-area
  // codes free.
  CommandOutput r = Run({"encode", "--table", "t.tbl", "in.txt", "out.sjs"}, Language::Chinese);
  EXPECT_EQ(r.out, "已把 " + Path("in.txt") + " 编码为 " + Path("out.sjs") +
                       "：2 个字（Shift-JIS 没有的字）用了隧道码，其中 2 个是新加的。\n"
                       "码表 " + Path("t.tbl") + "：2 个码；剩余：用户自定义区 1878 个，低位码池 "
                       "3420 个。\n");
  EXPECT_EQ(Read("out.sjs"), "\xF0\x40\xF0\x41\n");
  r = Run({"decode", "--table", "t.tbl", "none.sjs", "back.txt"}, Language::Chinese);
  EXPECT_EQ(r.err, "typeferry-text: 找不到 " + Path("none.sjs") + "。没有写入任何文件。\n");
  // --lang en before the command overrides Language::Chinese.
  r = Run({"--lang", "en", "decode", "--table", "t.tbl", "none.sjs", "back.txt"},
          Language::Chinese);
  EXPECT_EQ(r.err, "typeferry-text: there is no " + Path("none.sjs") + ". Nothing was written.\n");
  Write("bad.tbl", "# typeferry-text table 1\nF040=你\nF041=你\n");
  r = Run({"decode", "--lang", "zh", "--table", "bad.tbl", "out.sjs", "back.txt"});
  EXPECT_EQ(r.err, "typeferry-text: " + Path("bad.tbl") +
                       "：第 3 行：这个字在第 2 行已经有码了。没有写入任何文件。\n");
  // Taiwan's words, and the tunnel table's error from the same catalog.
  r = Run({"decode", "--lang", "zh-TW", "--table", "bad.tbl", "out.sjs", "back.txt"});
  // zh-TW gives the traditional forms of the same message.
  EXPECT_EQ(r.err, "typeferry-text: " + Path("bad.tbl") +
                       "：第 3 行：這個字在第 2 行已經有碼了。沒有寫入任何檔案。\n");
  // --lang ja gives kExitUsage even with --help, which alone exits with kExitOk.
  EXPECT_EQ(RunTextCommand({"--lang", "ja", "--help"}).exitCode, kExitUsage);
}

TEST_F(TextCommand, UsageMistakes) {
  const struct {
    std::vector<std::string> args;
    std::string problem;  // empty: the usage text alone
  } cases[] = {
      {{}, ""},
      {{"convert", "a", "b"}, "unknown command \"convert\": encode, decode or check."},
      {{"encode", "a.txt"}, "encode takes two files, IN and OUT."},
      {{"decode", "a", "b", "c"}, "decode takes two files, IN and OUT."},
      {{"encode", "--pools", "low", "a", "b"}, "--pools is user or user,low, not \"low\"."},
      {{"encode", "a", "b", "--table"}, "--table needs a value."},
      {{"decode", "--pools", "user", "a", "b"}, "decode does not take --pools."},
      {{"encode", "--font", "f.ttf", "a", "b"}, "encode does not take --font."},
      {{"check", "a.sjs"}, "check needs --font FILE and one or more encoded files."},
      {{"check", "--font", "f.ttf"}, "check needs --font FILE and one or more encoded files."},
  };
  // Every mistake gives kExitUsage and puts the problem line, when there is one, and then the full
  // English usage text on err.
  for (const auto& c : cases) {
    const CommandOutput r = RunTextCommand(c.args);
    EXPECT_EQ(r.exitCode, kExitUsage);
    EXPECT_EQ(r.err, (c.problem.empty() ? "" : "typeferry-text: " + c.problem + "\n") +
                         UsageText(Language::English));
  }
  // --help alone is no mistake: it exits with kExitOk and prints the usage on out.
  EXPECT_EQ(RunTextCommand({"--help"}).exitCode, kExitOk);
  EXPECT_EQ(RunTextCommand({"--help"}).out, UsageText(Language::English));
}

}  // namespace
}  // namespace texttool
