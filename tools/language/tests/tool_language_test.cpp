// The tools' language: which catalog a user gets, and how a message is put
// into words from it.

#include "tools/language/tool_language.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Lets gtest print a Language in a failed expectation as its catalog name, or "en" for English; it
// is found by argument-dependent lookup, so it stays outside the anonymous namespace.
void PrintTo(const Language& language, std::ostream* out) {
  *out << (language.catalog ? language.catalog : "en");
}

namespace {

// Whether the text holds a character from U+3000 on (CJK punctuation,
// ideographs, full-width forms).
bool HasCjk(const std::string& utf8) {
  // Only lead bytes with two bytes after them are looked at; E3 through EF start the three-byte
  // forms of U+3000 through U+FFFF, so any character in that range counts, not only Chinese ones.
  for (size_t i = 0; i + 2 < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b >= 0xE3 && b <= 0xEF) return true;  // three-byte forms from U+3000 up
  }
  return false;
}

}  // namespace

TEST(ToolLanguage, ValuesTakeTheirPlaceholdersWhateverTheOrderGiven) {
  // This substitution is what every Say variant applies after choosing its text, so these cases
  // hold for every message without needing a catalog.
  EXPECT_EQ(FillPlaceholders("{a} of {b}", {{"b", 5}, {"a", "x"}}), "x of 5");
  EXPECT_EQ(FillPlaceholders("{a}（共 {b}）", {{"a", "x"}, {"b", 5}}), "x（共 5）");
  // A value missing shows as its placeholder; a value holding braces stays as it is.
  EXPECT_EQ(FillPlaceholders("{a} of {b}", {{"a", "{b}"}}), "{b} of {b}");
}

TEST(ToolLanguage, EachLanguageSaysAMessageFromItsOwnCatalog) {
  // The key is the English text itself, placeholder included; these expectations hold only while
  // the zh_CN and zh_TW catalogs keep this key with these translations.
  const char* id = "cannot read the font file {font}.";
  const MessageArgs args = {{"font", "a.ttf"}};
  // English has no catalog, so the key itself is filled in.
  EXPECT_EQ(Say(Language::English, id, args), "cannot read the font file a.ttf.");
  EXPECT_EQ(Say(Language::Chinese, id, args), "无法读取字体文件 a.ttf。");
  EXPECT_EQ(Say(Language::TraditionalChinese, id, args), "無法讀取字型檔案 a.ttf。");
  // A message no catalog holds stays English rather than vanish.
  EXPECT_EQ(Say(Language::Chinese, "no such message {x}", {{"x", 1}}), "no such message 1");
}

TEST(ToolLanguage, PluralsAndContextsComeFromTheCatalog) {
  // 1, 2 and 0: untranslated English takes the plural for 0 as for 2, since SayPlural's fallback
  // picks the singular only for exactly 1.
  for (unsigned n : {1u, 2u, 0u}) {
    const MessageArgs args = {{"count", n}};
    const std::string english =
        SayPlural(Language::English, "{count} file", "{count} files", n, args);
    EXPECT_EQ(english, std::to_string(n) + (n == 1 ? " file" : " files"));
    // Chinese has one form for every number.
    EXPECT_EQ(SayPlural(Language::Chinese, "{count} file", "{count} files", n, args),
              std::to_string(n) + " 个文件");
  }
  // One English text, two translations told apart by the context.
  const char* readOnly = "the file is read-only, and is left as it is";
  // Say looks up the bare key and SayIn the context, byte 0x04 and the key, so the two differ only
  // when the catalog holds both entries.
  EXPECT_NE(Say(Language::Chinese, readOnly), SayIn(Language::Chinese, "game", readOnly));
  EXPECT_TRUE(HasCjk(SayIn(Language::Chinese, "game", readOnly)));
}

TEST(ToolLanguage, ListsReadNaturallyInEachLanguage) {
  EXPECT_EQ(JoinList({"A", "B", "C"}, Language::English), "A, B and C");
  EXPECT_EQ(JoinList({"A", "B", "C"}, Language::Chinese), "A、B 和 C");
  EXPECT_EQ(JoinList({"A", "B"}, Language::TraditionalChinese), "A 和 B");
  EXPECT_EQ(JoinList({"A"}, Language::Chinese), "A");
  EXPECT_EQ(JoinList({}, Language::English), "");
}

// Each case gives LC_ALL, LC_MESSAGES and LANG; the first non-empty one decides, even when it
// names no catalog, as "C" does.
TEST(ToolLanguage, TheLocaleChoosesTheCatalog) {
  struct Case {
    const char *all, *messages, *lang;
    Language expected;
  } cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", Language::Chinese},
      {nullptr, nullptr, "zh_SG.UTF-8", Language::Chinese},
      {nullptr, nullptr, "zh", Language::Chinese},
      {nullptr, nullptr, "zh_TW.UTF-8", Language::TraditionalChinese},
      {nullptr, nullptr, "zh_HK.Big5HKSCS", Language::TraditionalChinese},
      {nullptr, nullptr, "zh_MO", Language::TraditionalChinese},
      {nullptr, nullptr, "ja_JP.UTF-8", Language::English},
      {nullptr, nullptr, "zu_ZA.UTF-8", Language::English},
      {nullptr, nullptr, nullptr, Language::English},
      {"", "", "zh_CN.GB2312", Language::Chinese},       // empty ones do not count
      {"C", nullptr, "zh_CN.UTF-8", Language::English},  // LC_ALL first
      {nullptr, "zh_TW.UTF-8", "en_US.UTF-8", Language::TraditionalChinese},
      {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::English},
  };
  // Example: zh_SG.UTF-8 loses its encoding and, with no zh_SG or zh catalog, reaches zh_CN as the
  // alias of zh; zh_HK.Big5HKSCS becomes zh_HK, aliased to zh_TW; ja_JP falls back to ja, which
  // has no catalog, so English.
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageFromLocaleVariables(c.all, c.messages, c.lang), c.expected)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
  // Windows names the user's interface language so: zh-TW for 0x0404, zh-HK
  // for 0x0C04, zh-MO for 0x1404.
  struct Named {
    const char* name;
    Language expected;
  } windows[] = {{"zh-CN", Language::Chinese},
                 {"zh-SG", Language::Chinese},
                 {"zh-TW", Language::TraditionalChinese},
                 {"zh-HK", Language::TraditionalChinese},
                 {"zh-MO", Language::TraditionalChinese},
                 {"ja-JP", Language::English},
                 {"en-US", Language::English}};
  // LanguageFromLocaleName turns the hyphen into an underscore, so Windows names take the same
  // path as the C library's.
  for (const Named& w : windows) EXPECT_EQ(LanguageFromLocaleName(w.name), w.expected) << w.name;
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
      {{"--lang=zh-CN", "game.exe"}, true, Language::Chinese, {"game.exe"}},
      {{"--lang", "zh-TW", "game.exe"}, true, Language::TraditionalChinese, {"game.exe"}},
      {{"--lang", "ja", "hook.ini"}, false, Language::Chinese, {}},
      {{"--lang", "zh-HK", "hook.ini"}, false, Language::Chinese, {}},
      {{"hook.ini", "--lang"}, false, Language::Chinese, {}},
      {{"hook.ini"}, true, Language::Chinese, {"hook.ini"}},
  };
  // zh-HK is refused here although the locale path accepts it: LanguageNamed knows en, zh and the
  // catalogs' own names, without the Hong Kong and Macau aliases.
  for (Case& c : cases) {
    Language language = Language::Chinese;  // as the user's
    std::string error;
    std::vector<std::string> args = c.args;
    // The last argument tells the cases apart better than the first, which is often "--lang"
    // itself.
    EXPECT_EQ(TakeLanguageOption(&args, &language, &error), c.ok) << c.args.back();
    EXPECT_EQ(language, c.expected) << c.args.back();
    if (c.ok) {
      EXPECT_EQ(args, c.left);
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find("--lang"), std::string::npos) << error;
      // The error lists the catalogs' names with hyphens, so it holds zh-TW while that catalog
      // exists.
      EXPECT_NE(error.find("zh-TW"), std::string::npos) << "names the languages: " << error;
      EXPECT_TRUE(HasCjk(error)) << "said in the user's language: " << error;
    }
  }
}
