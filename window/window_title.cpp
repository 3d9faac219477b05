/*
 * Decides, without calling Windows, whether each of the four title hooks replaces the caller's
 * title and with what. Each Decide function reads the known title, the model label and the
 * optional credit from the settings. It composes the tagged title and compares it with the
 * incoming text, then returns a decision holding the replace flag, the text to pass on and the log
 * lines. Settings text is GBK: narrow decisions convert it to the ANSI code page reported by the
 * callback, and wide ones convert it to UTF-16. CreationMayTag filters creation calls before a
 * creation decision is asked for.
 */
#include "window/window_title.h"

#include <initializer_list>

#include "encoding/code_pages.h"
#include "settings/hook_ini_schema.h"
#include "settings/ini_settings.h"

const char kNarrowCreditSuffix[] = "\xBB\xFA\xB7\xAD by Orvan/tolmek5521";
const char16_t kWideCreditMark[] = u"\u673A\u7FFB";

// The appends below copy exactly the sized count of units, so editing either literal without its
// size constant stops the build here instead of copying a wrong length.
static_assert(sizeof kNarrowCreditSuffix - 1 == kNarrowCreditSuffixSize, "24-byte suffix");
static_assert(sizeof kWideCreditMark / sizeof kWideCreditMark[0] - 1 == kWideCreditMarkSize,
              "two-unit mark");

namespace {

std::string KnownTitle(const IniSettings& settings) {
  return ReadText(settings, HookIniRow("WINDOW", "WINDOWNAME"));
}

std::string ModelLabel(const IniSettings& settings) {
  return ReadText(settings, HookIniRow("STARTMESSAGE", "MODELTYPE"));
}

std::u16string Wide(const std::string& gbk) { return GbkToWide(gbk.data(), gbk.size()); }

// Keeps an absent credit apart from an empty one. A credit that is set but empty becomes an empty
// UTF-16 string, so ComposeTaggedTitleW still takes its joining branch.
std::optional<std::u16string> Wide(const std::optional<std::string>& gbk) {
  if (!gbk) return std::nullopt;
  return Wide(*gbk);
}

// Skips empty parts and puts the space only between kept ones: parts "A", "", "C" give "A C", and
// all-empty parts give an empty string.
template <typename Text>
Text JoinNonEmpty(std::initializer_list<const Text*> parts, typename Text::value_type space) {
  Text joined;
  for (const Text* part : parts) {
    if (part->empty()) continue;
    if (!joined.empty()) joined += space;
    joined += *part;
  }
  return joined;
}

// `incoming` already UTF-8; the known title is GBK.
std::string NoMatchLine(const std::string& incoming, const std::string& knownTitle) {
  // The known title is stored as GBK, so it is converted here to make both names in the line
  // UTF-8.
  return "ori window name is " + incoming + ", not " + CodePageToUtf8(knownTitle, kCodePageGbk) +
         ". Not change!";
}

// A creation hook's buffers hold 199 characters and the NUL: anything longer
// is left alone rather than cut or written past the end.
bool FitsCreationBuffer(size_t length) { return length < kCreationBufferChars; }

}  // namespace

std::optional<std::string> CreditOf(const IniSettings& settings) {
  return ReadTextIfSet(settings, HookIniRow("WINDOW", "CREDIT"));
}

std::string ComposeTaggedTitle(const std::string& knownTitle, const std::string& modelLabel,
                               const std::optional<std::string>& credit) {
  if (credit) return JoinNonEmpty({&knownTitle, &modelLabel, &*credit}, ' ');
  std::string title;
  // Reserves the exact final length, so the four appends make a single allocation.
  title.reserve(knownTitle.size() + 1 + modelLabel.size() + kNarrowCreditSuffixSize);
  title += knownTitle;
  title += ' ';
  title += modelLabel;
  title.append(kNarrowCreditSuffix, kNarrowCreditSuffixSize);
  return title;
}

std::u16string ComposeTaggedTitleW(const std::u16string& knownTitle,
                                   const std::u16string& modelLabel,
                                   const std::optional<std::u16string>& credit) {
  if (credit) return JoinNonEmpty({&knownTitle, &modelLabel, &*credit}, u' ');
  std::u16string title;
  title.reserve(knownTitle.size() + 1 + modelLabel.size() + kWideCreditMarkSize);
  title += knownTitle;
  title += u' ';
  title += modelLabel;
  title.append(kWideCreditMark, kWideCreditMarkSize);
  return title;
}

namespace {

bool IsResourceNumber(const void* name) {
  // Values below 0x10000 in place of a pointer are resource numbers. Both CreationMayTag overloads
  // return before reading such a value as text.
  return name != nullptr && reinterpret_cast<uintptr_t>(name) < 0x10000;
}

bool TopLevel(uint32_t style, uint32_t extendedStyle) {
  return IsTopLevelStyle(style) && !(extendedStyle & kMdiChildExtendedStyle);
}

}  // namespace

bool IsTopLevelStyle(uint32_t style) { return !(style & kChildWindowStyle); }

bool CreationMayTag(uint32_t style, uint32_t extendedStyle, const char* windowName) {
  if (!TopLevel(style, extendedStyle) || IsResourceNumber(windowName)) return false;
  // A null name passes this test, and the creation decisions then leave the call unchanged.
  return windowName == nullptr || static_cast<unsigned char>(windowName[0]) != 0xFF;
}

bool CreationMayTag(uint32_t style, uint32_t extendedStyle, const char16_t* windowName) {
  if (!TopLevel(style, extendedStyle) || IsResourceNumber(windowName)) return false;
  return windowName == nullptr || windowName[0] != 0xFFFF;
}

NarrowTitleDecision DecideSetWindowTextA(const IniSettings& settings, const char* text,
                                         AnsiCodePageSource ansiCodePage) {
  NarrowTitleDecision decision;
  if (text == nullptr) return decision;
  const std::string knownTitle = KnownTitle(settings);
  // Only the narrow path trims blanks before comparing. The known title is converted from GBK into
  // the current ANSI code page so that both sides share one encoding.
  const std::string trimmed = TrimBlanks(text);
  const unsigned codePage = ansiCodePage();
  if (trimmed != GbkToCodePage(knownTitle.c_str(), codePage)) {
    decision.lines.push_back(NoMatchLine(CodePageToUtf8(trimmed, codePage), knownTitle));
    return decision;
  }
  const std::string composed =
      ComposeTaggedTitle(knownTitle, ModelLabel(settings), CreditOf(settings));
  decision.replace = true;
  // The code page is asked for again here, once per conversion as the callback type requires.
  // wideTitle is taken from the GBK composition directly, so characters the ANSI page lacks still
  // reach the window.
  decision.title = GbkToCodePage(composed.c_str(), ansiCodePage());
  decision.wideTitle = Wide(composed);
  return decision;
}

WideTitleDecision DecideSetWindowTextW(const IniSettings& settings, const char16_t* text) {
  WideTitleDecision decision;
  if (text == nullptr) return decision;
  const std::string knownTitle = KnownTitle(settings);
  const std::u16string incoming(text);
  // Compared exactly, with no trimming, against the known title in UTF-16. A mismatch logs one
  // line and keeps the caller's text.
  if (incoming != Wide(knownTitle)) {
    decision.lines.push_back(NoMatchLine(WideToUtf8(incoming), knownTitle));
    return decision;
  }
  decision.replace = true;
  decision.title = ComposeTaggedTitleW(Wide(knownTitle), Wide(ModelLabel(settings)),
                                       Wide(CreditOf(settings)));
  return decision;
}

NarrowTitleDecision DecideCreateWindowExA(const IniSettings& settings, const char* windowName,
                                          AnsiCodePageSource ansiCodePage) {
  NarrowTitleDecision decision;
  const std::string knownTitle = KnownTitle(settings);
  const std::string modelLabel = ModelLabel(settings);
  const unsigned codePage = ansiCodePage();
  const std::string composed = ComposeTaggedTitle(knownTitle, modelLabel, CreditOf(settings));
  const std::string title = GbkToCodePage(composed.c_str(), codePage);
  // A null name returns with no lines. Every non-null name logs exactly one "change to" line,
  // whether or not it is replaced.
  if (windowName == nullptr) return decision;
  const std::string name(windowName);
  // Reversed test: every name but the known title (its GBK bytes) is replaced.
  decision.replace =
      name != knownTitle && FitsCreationBuffer(title.size()) && FitsCreationBuffer(name.size());
  // Sizes count code-page bytes here, so a 199-byte title passes and a 200-byte one leaves the
  // name alone. A title of multibyte characters reaches the limit with fewer characters.
  if (decision.replace) {
    decision.title = title;
    decision.wideTitle = Wide(composed);
  }
  // The line names the title the window shows, whole.
  decision.lines.push_back("change to " + (decision.replace ? CodePageToUtf8(composed, kCodePageGbk)
                                                            : CodePageToUtf8(name, codePage)));
  return decision;
}

WideTitleDecision DecideCreateWindowExW(const IniSettings& settings,
                                        const char16_t* windowName) {
  WideTitleDecision decision;
  const std::u16string knownTitle = Wide(KnownTitle(settings));
  const std::u16string title =
      ComposeTaggedTitleW(knownTitle, Wide(ModelLabel(settings)), Wide(CreditOf(settings)));
  // The wide creation decision never logs. It only sets replace and the UTF-16 title, which needs
  // no separate wide copy.
  if (windowName == nullptr) return decision;
  const std::u16string name(windowName);
  decision.replace =
      name != knownTitle && FitsCreationBuffer(title.size()) && FitsCreationBuffer(name.size());
  if (decision.replace) decision.title = title;
  return decision;
}
