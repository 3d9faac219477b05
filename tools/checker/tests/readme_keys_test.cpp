// Both hook.ini reference pages, English and Chinese, name every section and
// key the checker knows: a key added to the library and its checker is
// documented for developers and translators.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tools/checker/hook_ini_check.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsNamePart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The name as a word of its own: CHEIGHT is not found inside NCHEIGHT.
bool NamesWord(const std::string& text, const std::string& name) {
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const bool before = at > 0 && IsNamePart(text[at - 1]);
    const bool after = at + name.size() < text.size() && IsNamePart(text[at + name.size()]);
    if (!before && !after) return true;
  }
  return false;
}

}  // namespace

TEST(ReadmeKeys, BothHookIniPagesNameEveryKeyOfTheChecker) {
  for (const char* page : {"../../docs/hook-ini.md", "../../docs/zh-CN/hook-ini.md"}) {
    const std::string text = ReadFile(page);
    ASSERT_FALSE(text.empty()) << page;
    for (const HookIniKey& k : KnownHookIniKeys()) {
      EXPECT_TRUE(NamesWord(text, k.section)) << page << " does not name [" << k.section << "]";
      EXPECT_TRUE(NamesWord(text, k.key))
          << page << " does not name " << k.key << " of [" << k.section << "]";
    }
  }
}
