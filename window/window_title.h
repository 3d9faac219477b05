#pragma once
// Window-title tagging without Windows: composing the tagged title and the
// decision each of the four title hooks takes on one call.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/hook_ini_schema.h"

class IniSettings;

// Default of STARTMESSAGE/MODELTYPE: the translation model named in the title.
inline constexpr const char* kBuiltInModelLabel = HookIniRow("STARTMESSAGE", "MODELTYPE").text;
// "机翻" in GBK (BB FA B7 AD) and " by Orvan/tolmek5521": always 24 bytes.
extern const char kNarrowCreditSuffix[];
constexpr size_t kNarrowCreditSuffixSize = 24;
// The wide hooks append "机翻" alone.
extern const char16_t kWideCreditMark[];
constexpr size_t kWideCreditMarkSize = 2;

// Title and name buffers of the creation hooks hold 199 characters and the NUL.
constexpr size_t kCreationBufferChars = 200;

// WINDOW/CREDIT as the settings hold it (GBK), or nothing when the key is
// absent: then the built-in marks above stand.
std::optional<std::string> CreditOf(const IniSettings& settings);

// Without a credit of the group's own: the known title, one space, the model
// label, the narrow credit suffix (all GBK), or in the wide form U+673A
// U+7FFB in place of the suffix.
// With one (CREDIT set, even empty): the known title, the model label and the
// credit, each that is not empty, joined by one space; so an empty credit
// leaves no mark, and no blank stands at either end or twice.
std::string ComposeTaggedTitle(const std::string& knownTitle, const std::string& modelLabel,
                               const std::optional<std::string>& credit = std::nullopt);
std::u16string ComposeTaggedTitleW(const std::u16string& knownTitle,
                                   const std::u16string& modelLabel,
                                   const std::optional<std::u16string>& credit = std::nullopt);

// What a hook passes on and which stream lines it writes (each UTF-8, without
// its newline: names show as the characters they are).
struct NarrowTitleDecision {
  bool replace = false;  // false: the caller's own text goes on untouched
  std::string title;     // with replace: the text to pass on, NUL-free
  // With replace: the same title as UTF-16 before any code page had it, for
  // the window to show whole (the ANSI code page may lack its characters).
  std::u16string wideTitle;
  std::vector<std::string> lines;
};

struct WideTitleDecision {
  bool replace = false;
  std::u16string title;
  std::vector<std::string> lines;
};

// Asked once for every conversion into the ANSI code page (GetACP on Windows).
using AnsiCodePageSource = unsigned (*)();

// Only top-level windows get the tagged title: a child window (a dialog's
// buttons, a text field, a document window inside the main one) keeps what
// the game gives it. SetWindowText on a child sets a control's text (a
// notepad's whole document, say), never a title.
constexpr uint32_t kChildWindowStyle = 0x40000000;     // WS_CHILD
constexpr uint32_t kMdiChildExtendedStyle = 0x00000040;  // WS_EX_MDICHILD
bool IsTopLevelStyle(uint32_t style);
// Whether a creation hook may give the window it creates the tagged title: a
// top-level window (neither WS_CHILD nor WS_EX_MDICHILD, which the system
// turns into a child) whose name is text. A name that is a resource number
// (a number below 0x10000 in place of the pointer, or 0xFF then the number in
// the narrow form, 0xFFFF in the wide one: a dialog's icon) is never read as
// text.
bool CreationMayTag(uint32_t style, uint32_t extendedStyle, const char* windowName);
bool CreationMayTag(uint32_t style, uint32_t extendedStyle, const char16_t* windowName);

// Each takes the settings loaded for this call and the caller's text, null or
// NUL-terminated.
NarrowTitleDecision DecideSetWindowTextA(const IniSettings& settings, const char* text,
                                         AnsiCodePageSource ansiCodePage);
WideTitleDecision DecideSetWindowTextW(const IniSettings& settings, const char16_t* text);
NarrowTitleDecision DecideCreateWindowExA(const IniSettings& settings, const char* windowName,
                                          AnsiCodePageSource ansiCodePage);
WideTitleDecision DecideCreateWindowExW(const IniSettings& settings,
                                        const char16_t* windowName);
