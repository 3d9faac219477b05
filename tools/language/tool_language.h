#pragma once
// The language the translator's tools speak. The messages are written in
// English at the places that say them, and that text, with its {name}
// placeholders, is also the key of their translations in po/*.po (gettext's
// format), built into each tool. A language is one catalog there. No
// platform code here.

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// English, or the catalog of po/NAME.po.
struct Language {
  const char* catalog;  // nullptr for English
  static const Language English;
  static const Language Chinese;             // Simplified: zh_CN.po
  static const Language TraditionalChinese;  // Taiwan's: zh_TW.po
};
bool operator==(Language a, Language b);
inline bool operator!=(Language a, Language b) { return !(a == b); }

// The value of one placeholder.
struct MessageArg {
  MessageArg(const char* name, std::string value) : name(name), value(std::move(value)) {}
  MessageArg(const char* name, const char* value) : name(name), value(value) {}
  template <class Number, std::enable_if_t<std::is_integral<Number>::value, int> = 0>
  MessageArg(const char* name, Number number) : name(name), value(std::to_string(number)) {}
  const char* name;
  std::string value;
};
using MessageArgs = std::vector<MessageArg>;

// The message `english` in `language`, every {name} replaced by its value.
// A message the catalog lacks stays English. The messages are found in the
// sources by the names of these calls (KEYWORDS in po_catalogs.py): write the
// English text as a literal right in the call.
std::string Say(Language language, const char* english, const MessageArgs& args = {});
// The same for an English text that needs two translations: `context` tells
// them apart.
std::string SayIn(Language language, const char* context, const char* english,
                  const MessageArgs& args = {});
// The form for `n` of a message with a singular and a plural, as the
// language's catalog counts them (Chinese has one form).
std::string SayPlural(Language language, const char* one, const char* many, unsigned long long n,
                      const MessageArgs& args = {});
// An English text kept in a variable before it is said: marks it as a
// message for the extraction.
constexpr const char* MessageId(const char* english) { return english; }

// `text` with every {name} replaced by its value. A placeholder without a
// value stays as it is written, so a slip shows.
std::string FillPlaceholders(const std::string& text, const MessageArgs& args);

// A message chosen where it is decided and put into words where it is shown.
struct Said {
  const char* english = nullptr;
  MessageArgs args;
  bool empty() const { return english == nullptr; }
  std::string In(Language language) const {
    return english ? Say(language, english, args) : std::string();
  }
};
Said Saying(const char* english, MessageArgs args = {});

// "a, b and c" in English, "a、b 和 c" in Chinese.
std::string JoinList(const std::vector<std::string>& items, Language language);
// What goes between the items of a list: ", " in English, "、" in Chinese.
std::string ListSeparator(Language language);

// The user's language from a locale name, as the C library's variables or
// Windows (zh-TW) write it: the catalog of the same name, of its language
// alone (ja_JP: ja), English when none. Chinese of Taiwan, Hong Kong and
// Macau reads Traditional Chinese; other Chinese Simplified.
Language LanguageFromLocaleName(const char* name);

// The user's language from the locale variables, the first one set and not
// empty deciding, as the C library ranks them: LC_ALL, LC_MESSAGES, LANG.
Language LanguageFromLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang);

// Takes `--lang NAME` (or `--lang=NAME`) out of `args` and sets `language`.
// Returns false, with a line saying why in `error`, for a missing or other
// value; `language` then stays as it was.
bool TakeLanguageOption(std::vector<std::string>* args, Language* language, std::string* error);
// The same for one option and its value, for a tool that reads its command
// line itself: whether `value` names a language: en, zh (zh-CN) or a
// catalog's name (zh-TW).
bool LanguageNamed(const std::string& value, Language* language);
// The line saying that `value` names no language.
std::string LanguageUnknown(Language language, const std::string& value);
