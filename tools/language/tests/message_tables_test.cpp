// Every tool family's message table: each message in both languages, with
// the same placeholders in the same order, so that a Chinese line never
// loses a value the English one shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/checker/checker_messages.h"
#include "tools/language/tool_language.h"
#include "tools/launcher/launcher_messages.h"
#include "tools/patch/patch_messages.h"
#include "tools/text/text_messages.h"

namespace {

// A new tool family's table joins this list.
std::vector<MessageTable> AllTables() {
  return {CommonMessages(), CheckerMessages(), LauncherMessages(), PatchMessages(),
          texttool::EncoderMessages()};
}

// Whether the text holds a character from U+3000 on (CJK punctuation,
// ideographs, full-width forms): a Chinese text has at least one.
bool HasCjk(const std::string& utf8) {
  for (size_t i = 0; i + 2 < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b >= 0xE3 && b <= 0xEF) return true;  // three-byte forms from U+3000 up
  }
  return false;
}

size_t Count(const std::string& text, char c) {
  size_t n = 0;
  for (char x : text) n += x == c;
  return n;
}

}  // namespace

TEST(MessageTables, EveryMessageHasBothLanguagesWithTheSamePlaceholdersInOrder) {
  for (const MessageTable& table : AllTables()) {
    ASSERT_GT(table.count, 0u) << table.family;
    for (size_t i = 0; i < table.count; ++i) {
      const Message& m = table.messages[i];
      const std::string where = std::string(table.family) + "/" + m.key;
      EXPECT_EQ(m.id, static_cast<int>(i)) << where << ": out of its enum's order";
      const std::string english = m.english;
      const std::string chinese = m.chinese;
      EXPECT_FALSE(english.empty()) << where;
      EXPECT_TRUE(HasCjk(chinese)) << where << ": no Chinese text: " << chinese;
      EXPECT_FALSE(HasCjk(english)) << where << ": the English text is not English: " << english;
      EXPECT_EQ(Placeholders(m.english), Placeholders(m.chinese)) << where;
      // Every brace belongs to a placeholder, so none is left half written.
      for (const std::string& text : {english, chinese}) {
        EXPECT_EQ(Count(text, '{'), Placeholders(text.c_str()).size()) << where << ": " << text;
        EXPECT_EQ(Count(text, '}'), Placeholders(text.c_str()).size()) << where << ": " << text;
      }
      // Lines of a suggested hook.ini's comments stay comments in both.
      if (english.rfind("# ", 0) == 0) {
        for (const std::string& text : {english, chinese}) {
          for (size_t at = 0; at != std::string::npos; at = text.find('\n', at)) {
            if (at > 0) ++at;
            EXPECT_EQ(text[at], '#') << where << ": a line that is no comment: " << text;
          }
        }
      }
    }
  }
}

// A message table that the test above does not see would go unchecked.
TEST(MessageTables, EveryTableFileIsInTheList) {
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 13 && name.compare(name.size() - 13, 13, "_messages.cpp") == 0) ++files;
  }
  EXPECT_EQ(files + 1, AllTables().size()) << "the common table lives in tool_language.cpp";
}

TEST(MessageTables, ValuesTakeTheirPlaceholdersWhateverTheOrderGiven) {
  const Message m = {0, "Sample", "{a} of {b}", "{a}（共 {b}）"};
  EXPECT_EQ(FormatMessage(m, Language::English, {{"b", 5}, {"a", "x"}}), "x of 5");
  EXPECT_EQ(FormatMessage(m, Language::Chinese, {{"a", "x"}, {"b", 5}}), "x（共 5）");
  // A value missing shows as its placeholder; a value holding braces stays as it is.
  EXPECT_EQ(FormatMessage(m, Language::English, {{"a", "{b}"}}), "{b} of {b}");
}

TEST(ToolLanguage, ChineseOnlyForAChineseLocaleOrUserInterface) {
  struct Case {
    const char *all, *messages, *lang;
    Language expected;
  } cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", Language::Chinese},
      {nullptr, nullptr, "zh_TW.UTF-8", Language::Chinese},
      {nullptr, nullptr, "zh", Language::Chinese},
      {nullptr, nullptr, "ja_JP.UTF-8", Language::English},
      {nullptr, nullptr, "zu_ZA.UTF-8", Language::English},
      {nullptr, nullptr, nullptr, Language::English},
      {"", "", "zh_CN.GB2312", Language::Chinese},       // empty ones do not count
      {"C", nullptr, "zh_CN.UTF-8", Language::English},  // LC_ALL first
      {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", Language::Chinese},
      {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::English},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageFromLocaleVariables(c.all, c.messages, c.lang), c.expected)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
  EXPECT_EQ(LanguageFromWindowsLanguageId(0x0804), Language::Chinese);  // zh-CN
  EXPECT_EQ(LanguageFromWindowsLanguageId(0x0404), Language::Chinese);  // zh-TW
  EXPECT_EQ(LanguageFromWindowsLanguageId(0x0411), Language::English);  // ja-JP
  EXPECT_EQ(LanguageFromWindowsLanguageId(0x0409), Language::English);
}

TEST(ToolLanguage, TheLangOptionOverridesAndLeavesTheOtherArguments) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    Language expected;
    std::vector<std::string> left;
  } cases[] = {
      {{"--lang", "en", "hook.ini"}, true, Language::English, {"hook.ini"}},
      {{"hook.ini", "--lang=en"}, true, Language::English, {"hook.ini"}},
      {{"--undo", "--lang", "zh", "game.exe"}, true, Language::Chinese, {"--undo", "game.exe"}},
      {{"--lang", "ja", "hook.ini"}, false, Language::Chinese, {}},
      {{"hook.ini", "--lang"}, false, Language::Chinese, {}},
      {{"hook.ini"}, true, Language::Chinese, {"hook.ini"}},
  };
  for (Case& c : cases) {
    Language language = Language::Chinese;  // as the user's
    std::string error;
    std::vector<std::string> args = c.args;
    EXPECT_EQ(TakeLanguageOption(&args, &language, &error), c.ok) << c.args[0];
    EXPECT_EQ(language, c.expected) << c.args[0];
    if (c.ok) {
      EXPECT_EQ(args, c.left);
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find("--lang"), std::string::npos) << error;
      EXPECT_TRUE(HasCjk(error)) << "said in the user's language: " << error;
    }
  }
}

TEST(ToolLanguage, ListsReadNaturallyInBothLanguages) {
  EXPECT_EQ(JoinList({"A", "B", "C"}, Language::English), "A, B and C");
  EXPECT_EQ(JoinList({"A", "B", "C"}, Language::Chinese), "A、B 和 C");
  EXPECT_EQ(JoinList({"A"}, Language::Chinese), "A");
  EXPECT_EQ(JoinList({}, Language::English), "");
}
