#include "tools/language/tool_language.h"

#include <cstring>

namespace {

const Message kCommon[] = {
    TF_MESSAGE(CommonText, LangNeedsValue, "--lang needs a value: en or zh",
               "--lang 后面要写语言：en 或 zh"),
    TF_MESSAGE(CommonText, LangUnknown, "--lang {value}: the languages are en and zh",
               "--lang {value}：只能是 en（英文）或 zh（简体中文）"),
};
static_assert(sizeof kCommon / sizeof kCommon[0] == static_cast<size_t>(CommonText::Count),
              "one message for each CommonText");

bool IsChineseLocaleName(const char* name) {
  return name && (name[0] == 'z' || name[0] == 'Z') && (name[1] == 'h' || name[1] == 'H') &&
         (name[2] == '\0' || name[2] == '_' || name[2] == '-' || name[2] == '.' || name[2] == '@');
}

}  // namespace

std::string FormatMessage(const Message& message, Language language, const MessageArgs& args) {
  const std::string text = language == Language::Chinese ? message.chinese : message.english;
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('{', at);
    const size_t close = open == std::string::npos ? open : text.find('}', open);
    if (close == std::string::npos) break;
    out.append(text, at, open - at);
    const std::string name = text.substr(open + 1, close - open - 1);
    const MessageArg* value = nullptr;
    for (const MessageArg& arg : args) {
      if (name == arg.name) value = &arg;
    }
    out += value ? value->value : text.substr(open, close - open + 1);
    at = close + 1;
  }
  return out + text.substr(at);
}

std::vector<std::string> Placeholders(const char* text) {
  std::vector<std::string> names;
  for (const char* open = std::strchr(text, '{'); open; open = std::strchr(open + 1, '{')) {
    const char* close = std::strchr(open, '}');
    if (!close) break;
    names.emplace_back(open + 1, close);
  }
  return names;
}

std::string JoinList(const std::vector<std::string>& items, Language language) {
  const bool chinese = language == Language::Chinese;
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0)
      text += i + 1 == items.size() ? (chinese ? " 和 " : " and ") : (chinese ? "、" : ", ");
    text += items[i];
  }
  return text;
}

Language LanguageFromLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value && *value) return IsChineseLocaleName(value) ? Language::Chinese : Language::English;
  }
  return Language::English;
}

Language LanguageFromWindowsLanguageId(unsigned languageId) {
  const unsigned kPrimaryChinese = 0x04;  // LANG_CHINESE, every variant
  return (languageId & 0x3FF) == kPrimaryChinese ? Language::Chinese : Language::English;
}

bool LanguageNamed(const std::string& value, Language* language) {
  if (value == "en") {
    *language = Language::English;
  } else if (value == "zh") {
    *language = Language::Chinese;
  } else {
    return false;
  }
  return true;
}

bool TakeLanguageOption(std::vector<std::string>* args, Language* language, std::string* error) {
  for (size_t i = 0; i < args->size(); ++i) {
    const std::string& arg = (*args)[i];
    const bool joined = arg.compare(0, 7, "--lang=") == 0;
    if (arg != "--lang" && !joined) continue;
    if (!joined && i + 1 == args->size()) {
      *error = SayCommon(*language, CommonText::LangNeedsValue);
      return false;
    }
    const std::string value = joined ? arg.substr(7) : (*args)[i + 1];
    if (!LanguageNamed(value, language)) {
      *error = SayCommon(*language, CommonText::LangUnknown, {{"value", value}});
      return false;
    }
    args->erase(args->begin() + static_cast<std::ptrdiff_t>(i),
                args->begin() + static_cast<std::ptrdiff_t>(i + (joined ? 1 : 2)));
    --i;
  }
  return true;
}

std::string SayCommon(Language language, CommonText id, const MessageArgs& args) {
  return FormatMessage(kCommon[static_cast<size_t>(id)], language, args);
}

MessageTable CommonMessages() { return {"common", kCommon, sizeof kCommon / sizeof kCommon[0]}; }
