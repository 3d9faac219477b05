/*
 * Carries out each StartupPlatform request on Windows by forwarding it to the hook kit, a feature
 * module or a system call. Three switch tables map a HookedFunction to the saved entry and hook
 * that Attach, AttachSurveyHook and AttachTextHook hand to the kit. Through them, one enum value
 * can get the library's own hook, the survey's recorder or the tunnel's decoder, depending on
 * which method the plan calls. The plan in startup_plan.cpp fixes the order: TransactionBegin,
 * UpdateThread, one or more attaches, then TransactionCommit form one transaction.
 */
#include "startup/startup_platform_win.h"

#include <windows.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "core/log.h"
#include "fonts/font_enumeration_win.h"
#include "fonts/font_hooks_win.h"
#include "hookkit/hookkit.h"
#include "playtime/play_time_counter.h"
#include "relaunch/relaunch_win.h"
#include "settings/hook_ini.h"
#include "startup/hook_pair.h"
#include "survey/survey_hooks_win.h"
#include "text/text_hooks_win.h"
#include "text/tunnel_state_win.h"
#include "text/wide_text_hooks_win.h"
#include "window/window_hooks_win.h"

namespace {

// Each hook is named after its function: Hook<name> beside its saved entry
// True<name>, in the feature's own namespace.
#define TF_HOOK_PAIR(space, name) \
  case HookedFunction::name:      \
    return PairHook(&space::True##name, space::Hook##name)

// The library's own hooks (fonts/ and window/).
HookPair PairFor(HookedFunction function) {
  // An empty space argument makes the pair ::True<name> and ::Hook<name>, the global saved entries
  // of saved_entries_win.cpp. A function not listed yields the null pair.
  switch (function) {
    TF_HOOK_PAIR(, CreateFontA);
    TF_HOOK_PAIR(, CreateFontW);
    TF_HOOK_PAIR(, CreateFontIndirectA);
    TF_HOOK_PAIR(, CreateFontIndirectW);
    TF_HOOK_PAIR(, SetWindowTextA);
    TF_HOOK_PAIR(, SetWindowTextW);
    TF_HOOK_PAIR(, CreateWindowExA);
    TF_HOOK_PAIR(, CreateWindowExW);
    TF_HOOK_PAIR(, EnumFontFamiliesExA);
    TF_HOOK_PAIR(, EnumFontFamiliesExW);
    TF_HOOK_PAIR(, EnumFontFamiliesA);
    TF_HOOK_PAIR(, EnumFontFamiliesW);
    TF_HOOK_PAIR(, EnumFontsA);
    TF_HOOK_PAIR(, EnumFontsW);
    default: return HookPair{nullptr, nullptr};
  }
}

// The survey's recorders, in namespace survey, cover the font, title and enumeration functions
// plus the narrow text calls.
HookPair SurveyPairFor(HookedFunction function) {
  switch (function) {
    TF_HOOK_PAIR(survey, CreateFontA);
    TF_HOOK_PAIR(survey, CreateFontW);
    TF_HOOK_PAIR(survey, CreateFontIndirectA);
    TF_HOOK_PAIR(survey, CreateFontIndirectW);
    TF_HOOK_PAIR(survey, SetWindowTextA);
    TF_HOOK_PAIR(survey, SetWindowTextW);
    TF_HOOK_PAIR(survey, CreateWindowExA);
    TF_HOOK_PAIR(survey, CreateWindowExW);
    TF_HOOK_PAIR(survey, TextOutA);
    TF_HOOK_PAIR(survey, ExtTextOutA);
    TF_HOOK_PAIR(survey, TabbedTextOutA);
    TF_HOOK_PAIR(survey, DrawTextA);
    TF_HOOK_PAIR(survey, DrawTextExA);
    TF_HOOK_PAIR(survey, GetTextExtentPoint32A);
    TF_HOOK_PAIR(survey, GetTextExtentPointA);
    TF_HOOK_PAIR(survey, GetTextExtentExPointA);
    TF_HOOK_PAIR(survey, GetGlyphOutlineA);
    TF_HOOK_PAIR(survey, GetCharWidthA);
    TF_HOOK_PAIR(survey, GetCharWidth32A);
    TF_HOOK_PAIR(survey, GetCharABCWidthsA);
    TF_HOOK_PAIR(survey, EnumFontFamiliesExA);
    TF_HOOK_PAIR(survey, EnumFontFamiliesExW);
    TF_HOOK_PAIR(survey, EnumFontFamiliesA);
    TF_HOOK_PAIR(survey, EnumFontFamiliesW);
    TF_HOOK_PAIR(survey, EnumFontsA);
    TF_HOOK_PAIR(survey, EnumFontsW);
    default: return HookPair{nullptr, nullptr};
  }
}

// The tunnel's decoders, in namespace text. Their SetWindowTextA and CreateWindowExA entries are
// text::True<name>, separate from the global ones PairFor uses for the title hooks.
HookPair TextPairFor(HookedFunction function) {
  switch (function) {
    TF_HOOK_PAIR(text, TextOutA);
    TF_HOOK_PAIR(text, ExtTextOutA);
    TF_HOOK_PAIR(text, TabbedTextOutA);
    TF_HOOK_PAIR(text, DrawTextA);
    TF_HOOK_PAIR(text, DrawTextExA);
    TF_HOOK_PAIR(text, GetTextExtentPoint32A);
    TF_HOOK_PAIR(text, GetTextExtentPointA);
    TF_HOOK_PAIR(text, GetTextExtentExPointA);
    TF_HOOK_PAIR(text, GetGlyphOutlineA);
    TF_HOOK_PAIR(text, GetCharWidthA);
    TF_HOOK_PAIR(text, GetCharWidth32A);
    TF_HOOK_PAIR(text, GetCharABCWidthsA);
    TF_HOOK_PAIR(text, MessageBoxA);
    TF_HOOK_PAIR(text, SetWindowTextA);
    TF_HOOK_PAIR(text, CreateWindowExA);
    TF_HOOK_PAIR(text, TextOutW);
    TF_HOOK_PAIR(text, ExtTextOutW);
    TF_HOOK_PAIR(text, TabbedTextOutW);
    TF_HOOK_PAIR(text, DrawTextW);
    TF_HOOK_PAIR(text, DrawTextExW);
    TF_HOOK_PAIR(text, GetTextExtentPoint32W);
    TF_HOOK_PAIR(text, GetTextExtentExPointW);
    TF_HOOK_PAIR(text, GetGlyphOutlineW);
    TF_HOOK_PAIR(text, GetCharWidth32W);
    TF_HOOK_PAIR(text, GetCharABCWidthsW);
    TF_HOOK_PAIR(text, GetCharacterPlacementW);
    TF_HOOK_PAIR(text, GetGlyphIndicesW);
    default: return HookPair{nullptr, nullptr};
  }
}

#undef TF_HOOK_PAIR

}  // namespace

// A named event of the process: the first copy's handle keeps it for the
// life of the process (never inherited, so a child cannot keep it alive for
// a later process with the same id).
bool WindowsStartupPlatform::ClaimProcess() {
  // The process id in the name gives every process its own event, under the session-local
  // namespace.
  const std::wstring name = L"Local\\TypeFerryAttached." + std::to_wstring(GetCurrentProcessId());
  HANDLE claim = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  // A later copy gets a handle to the existing event. It closes that handle, so only the first
  // copy's handle keeps the event alive.
  if (claim && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(claim);
    return false;
  }
  // A claim the system refused (no handle) still lets this copy attach: a
  // game with one copy, the usual case, must never lose its hooks to it.
  return true;
}

void WindowsStartupPlatform::PinLibrary() {
  HMODULE self = nullptr;
  // FROM_ADDRESS with an address inside this module (PairFor) finds this library itself. PIN then
  // keeps it mapped until the process ends. The result is not examined.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                     reinterpret_cast<LPCWSTR>(&PairFor), &self);
}

bool WindowsStartupPlatform::SurveyRequested() { return survey::OpenSurveyBlock(); }

void WindowsStartupPlatform::LoadSettings(IniSettings* table) { LoadHookIni(table); }

// The :: prefix reaches the system function rather than this member of the same name; the same
// holds for the other ::-qualified calls below.
bool WindowsStartupPlatform::AllocConsole() { return ::AllocConsole() != FALSE; }

void WindowsStartupPlatform::AttachStdoutToConsole() {
  FILE* console = nullptr;
  // Standard output is redirected to the new console before the locale and code page are set for
  // it.
  freopen_s(&console, "CONOUT$", "w", stdout);
  StandardOutputReopened();
  std::setlocale(LC_CTYPE, "zh-ch");
  SetConsoleOutputCP(932);
}

void WindowsStartupPlatform::LoadPrivateFont() { ::LoadPrivateFont(); }

// The kit's results are not examined: a hook that cannot be attached leaves
// its system function as it was, and the game runs on.
void WindowsStartupPlatform::TransactionBegin() { hookkit::TransactionBegin(); }

void WindowsStartupPlatform::UpdateThread() { hookkit::UpdateThread(GetCurrentThread()); }

// PairFor supplies the saved entry whose address the kit replaces with a trampoline once the
// transaction commits.
void WindowsStartupPlatform::Attach(HookedFunction hook) {
  const HookPair pair = PairFor(hook);
  hookkit::Attach(pair.savedEntry, pair.hook);
}

void WindowsStartupPlatform::AttachSurveyHook(HookedFunction function) {
  const HookPair pair = SurveyPairFor(function);
  hookkit::Attach(pair.savedEntry, pair.hook);
}

void WindowsStartupPlatform::HookSurveyImports() { survey::HookMultiByteToWideCharImports(); }

void WindowsStartupPlatform::TransactionCommit() { hookkit::TransactionCommit(); }

void WindowsStartupPlatform::StartTunnelTable(const IniSettings& settings) {
  text::StartTunnelTable(settings);
}

// Two names of one function (Wine's GetCharWidthA is GetCharWidth32A): the
// kit refuses the second, and the first hook serves both.
void WindowsStartupPlatform::AttachTextHook(HookedFunction function) {
  const HookPair pair = TextPairFor(function);
  hookkit::Attach(pair.savedEntry, pair.hook);
}

void WindowsStartupPlatform::HandUntaggedTitlesToTunnel() {
  // Set only when the title hooks are on; the title hooks then pass the narrow titles they leave
  // alone to text::ShowDecodedTitle.
  NarrowTitleLeftAlone = text::ShowDecodedTitle;
}

void WindowsStartupPlatform::HookTextImports() { text::HookMultiByteToWideCharImports(); }

// Passing the text as an argument of "%s" keeps any "%" in it from being read as a format
// directive.
void WindowsStartupPlatform::Log(const char* text) { LogPrintf("%s", text); }

void WindowsStartupPlatform::SetJapaneseLocaleProfile() { ::SetJapaneseLocaleProfile(); }

// The plan compares this with 932 to decide whether a relaunch under the Japanese locale is
// needed.
unsigned WindowsStartupPlatform::AnsiCodePage() { return GetACP(); }

bool WindowsStartupPlatform::RelaunchUnderLocale() {
  PROCESS_INFORMATION processInformation;
  // Zeroed so the structure holds no stray handles or ids if the relaunch fills nothing in. Any
  // result other than Started leaves this process running.
  ZeroMemory(&processInformation, sizeof processInformation);
  return ::RelaunchUnderLocale(&processInformation) == RelaunchResult::Started;
}

void WindowsStartupPlatform::ExitProcess(unsigned exitCode) { ::ExitProcess(exitCode); }

void WindowsStartupPlatform::StartCounter(int32_t intervalSeconds) {
  ProcessPlayTimeCounter().Start(intervalSeconds);
}

// StopAtProcessExit at process end; Stop when the library is unloaded with the process still
// running.
void WindowsStartupPlatform::StopCounter(bool processExit) {
  if (processExit) {
    ProcessPlayTimeCounter().StopAtProcessExit();
  } else {
    ProcessPlayTimeCounter().Stop();
  }
}
