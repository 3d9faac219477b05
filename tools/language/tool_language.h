#pragma once
// The language the translator's tools speak: Simplified Chinese when the
// user's language is Chinese, English otherwise, and `--lang en|zh` over
// both. Each tool family keeps its messages in one table, the two languages
// side by side. No platform code here.

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

enum class Language { English, Chinese };

// One message. Placeholders are written {name}; both texts hold the same
// ones in the same order, which the table test checks.
struct Message {
  int id;           // the family's enum value: its place in the table
  const char* key;  // the enum value's name, for the table test's reports
  const char* english;
  const char* chinese;
};

// A table entry whose key is a value of the family's enum.
#define TF_MESSAGE(Enum, Name, English, Chinese) \
  { static_cast<int>(Enum::Name), #Name, English, Chinese }

struct MessageTable {
  const char* family;
  const Message* messages;
  size_t count;
};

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

// The message in `language` with every {name} replaced by its value. A
// placeholder without a value stays as it is written, so a slip shows.
std::string FormatMessage(const Message& message, Language language, const MessageArgs& args);

// A message chosen where it is decided and put into words where it is shown.
struct Said {
  const Message* message = nullptr;
  MessageArgs args;
  bool empty() const { return message == nullptr; }
  std::string In(Language language) const {
    return message ? FormatMessage(*message, language, args) : std::string();
  }
};

// The placeholders of a text, in order: "{a} and {b}" gives a, b.
std::vector<std::string> Placeholders(const char* text);

// "a, b and c" in English, "a、b 和 c" in Chinese.
std::string JoinList(const std::vector<std::string>& items, Language language);

// The user's language from the locale variables, the first one set and not
// empty deciding, as the C library ranks them: LC_ALL, LC_MESSAGES, LANG.
// Chinese for zh, zh_CN.UTF-8, zh_TW and the like.
Language LanguageFromLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang);

// The user's language from a Windows language id (GetUserDefaultUILanguage).
Language LanguageFromWindowsLanguageId(unsigned languageId);

// Takes `--lang en|zh` (or `--lang=zh`) out of `args` and sets `language`.
// Returns false, with a line saying why in `error`, for a missing or other
// value; `language` then stays as it was.
bool TakeLanguageOption(std::vector<std::string>* args, Language* language, std::string* error);
// The same for one option and its value, for a tool that reads its command
// line itself: whether `value` names a language.
bool LanguageNamed(const std::string& value, Language* language);

// Messages every tool shares.
enum class CommonText { LangNeedsValue, LangUnknown, Count };
std::string SayCommon(Language language, CommonText id, const MessageArgs& args = {});
MessageTable CommonMessages();
