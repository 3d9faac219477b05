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
#include "window/window_hooks_win.h"

namespace {

HookPair PairFor(HookId id) {
  switch (id) {
    case HookId::CreateFontA: return PairHook(&TrueCreateFontA, HookCreateFontA);
    case HookId::CreateFontW: return PairHook(&TrueCreateFontW, HookCreateFontW);
    case HookId::CreateFontIndirectA:
      return PairHook(&TrueCreateFontIndirectA, HookCreateFontIndirectA);
    case HookId::CreateFontIndirectW:
      return PairHook(&TrueCreateFontIndirectW, HookCreateFontIndirectW);
    case HookId::SetWindowTextA: return PairHook(&TrueSetWindowTextA, HookSetWindowTextA);
    case HookId::SetWindowTextW: return PairHook(&TrueSetWindowTextW, HookSetWindowTextW);
    case HookId::CreateWindowExA: return PairHook(&TrueCreateWindowExA, HookCreateWindowExA);
    case HookId::CreateWindowExW: return PairHook(&TrueCreateWindowExW, HookCreateWindowExW);
    case HookId::EnumFontFamiliesExA:
      return PairHook(&TrueEnumFontFamiliesExA, HookEnumFontFamiliesExA);
    case HookId::EnumFontFamiliesExW:
      return PairHook(&TrueEnumFontFamiliesExW, HookEnumFontFamiliesExW);
    case HookId::EnumFontFamiliesA: return PairHook(&TrueEnumFontFamiliesA, HookEnumFontFamiliesA);
    case HookId::EnumFontFamiliesW: return PairHook(&TrueEnumFontFamiliesW, HookEnumFontFamiliesW);
    case HookId::EnumFontsA: return PairHook(&TrueEnumFontsA, HookEnumFontsA);
    case HookId::EnumFontsW: return PairHook(&TrueEnumFontsW, HookEnumFontsW);
  }
  return HookPair{nullptr, nullptr};
}

HookPair SurveyPairFor(SurveyFunction function) {
  namespace s = survey;
  using F = SurveyFunction;
  switch (function) {
    case F::CreateFontA: return PairHook(&s::TrueCreateFontA, s::HookCreateFontA);
    case F::CreateFontW: return PairHook(&s::TrueCreateFontW, s::HookCreateFontW);
    case F::CreateFontIndirectA:
      return PairHook(&s::TrueCreateFontIndirectA, s::HookCreateFontIndirectA);
    case F::CreateFontIndirectW:
      return PairHook(&s::TrueCreateFontIndirectW, s::HookCreateFontIndirectW);
    case F::SetWindowTextA: return PairHook(&s::TrueSetWindowTextA, s::HookSetWindowTextA);
    case F::SetWindowTextW: return PairHook(&s::TrueSetWindowTextW, s::HookSetWindowTextW);
    case F::CreateWindowExA: return PairHook(&s::TrueCreateWindowExA, s::HookCreateWindowExA);
    case F::CreateWindowExW: return PairHook(&s::TrueCreateWindowExW, s::HookCreateWindowExW);
    case F::TextOutA: return PairHook(&s::TrueTextOutA, s::HookTextOutA);
    case F::ExtTextOutA: return PairHook(&s::TrueExtTextOutA, s::HookExtTextOutA);
    case F::TabbedTextOutA: return PairHook(&s::TrueTabbedTextOutA, s::HookTabbedTextOutA);
    case F::DrawTextA: return PairHook(&s::TrueDrawTextA, s::HookDrawTextA);
    case F::DrawTextExA: return PairHook(&s::TrueDrawTextExA, s::HookDrawTextExA);
    case F::GetTextExtentPoint32A:
      return PairHook(&s::TrueGetTextExtentPoint32A, s::HookGetTextExtentPoint32A);
    case F::GetTextExtentPointA:
      return PairHook(&s::TrueGetTextExtentPointA, s::HookGetTextExtentPointA);
    case F::GetTextExtentExPointA:
      return PairHook(&s::TrueGetTextExtentExPointA, s::HookGetTextExtentExPointA);
    case F::GetGlyphOutlineA: return PairHook(&s::TrueGetGlyphOutlineA, s::HookGetGlyphOutlineA);
    case F::GetCharWidthA: return PairHook(&s::TrueGetCharWidthA, s::HookGetCharWidthA);
    case F::GetCharWidth32A: return PairHook(&s::TrueGetCharWidth32A, s::HookGetCharWidth32A);
    case F::GetCharABCWidthsA:
      return PairHook(&s::TrueGetCharABCWidthsA, s::HookGetCharABCWidthsA);
    case F::EnumFontFamiliesExA:
      return PairHook(&s::TrueEnumFontFamiliesExA, s::HookEnumFontFamiliesExA);
    case F::EnumFontFamiliesExW:
      return PairHook(&s::TrueEnumFontFamiliesExW, s::HookEnumFontFamiliesExW);
    case F::EnumFontFamiliesA:
      return PairHook(&s::TrueEnumFontFamiliesA, s::HookEnumFontFamiliesA);
    case F::EnumFontFamiliesW:
      return PairHook(&s::TrueEnumFontFamiliesW, s::HookEnumFontFamiliesW);
    case F::EnumFontsA: return PairHook(&s::TrueEnumFontsA, s::HookEnumFontsA);
    case F::EnumFontsW: return PairHook(&s::TrueEnumFontsW, s::HookEnumFontsW);
  }
  return HookPair{nullptr, nullptr};
}

HookPair TextPairFor(text::TextFunction function) {
  namespace t = text;
  using F = text::TextFunction;
  switch (function) {
    case F::TextOutA: return PairHook(&t::TrueTextOutA, t::HookTextOutA);
    case F::ExtTextOutA: return PairHook(&t::TrueExtTextOutA, t::HookExtTextOutA);
    case F::TabbedTextOutA: return PairHook(&t::TrueTabbedTextOutA, t::HookTabbedTextOutA);
    case F::DrawTextA: return PairHook(&t::TrueDrawTextA, t::HookDrawTextA);
    case F::DrawTextExA: return PairHook(&t::TrueDrawTextExA, t::HookDrawTextExA);
    case F::GetTextExtentPoint32A:
      return PairHook(&t::TrueGetTextExtentPoint32A, t::HookGetTextExtentPoint32A);
    case F::GetTextExtentPointA:
      return PairHook(&t::TrueGetTextExtentPointA, t::HookGetTextExtentPointA);
    case F::GetTextExtentExPointA:
      return PairHook(&t::TrueGetTextExtentExPointA, t::HookGetTextExtentExPointA);
    case F::GetGlyphOutlineA: return PairHook(&t::TrueGetGlyphOutlineA, t::HookGetGlyphOutlineA);
    case F::GetCharWidthA: return PairHook(&t::TrueGetCharWidthA, t::HookGetCharWidthA);
    case F::GetCharWidth32A: return PairHook(&t::TrueGetCharWidth32A, t::HookGetCharWidth32A);
    case F::GetCharABCWidthsA:
      return PairHook(&t::TrueGetCharABCWidthsA, t::HookGetCharABCWidthsA);
    case F::MessageBoxA: return PairHook(&t::TrueMessageBoxA, t::HookMessageBoxA);
    case F::SetWindowTextA: return PairHook(&t::TrueSetWindowTextA, t::HookSetWindowTextA);
    case F::CreateWindowExA: return PairHook(&t::TrueCreateWindowExA, t::HookCreateWindowExA);
  }
  return HookPair{nullptr, nullptr};
}

}  // namespace

// A named event of the process: the first copy's handle keeps it for the
// life of the process (never inherited, so a child cannot keep it alive for
// a later process with the same id).
bool WindowsStartupPlatform::ClaimProcess() {
  const std::wstring name = L"Local\\TypeFerryAttached." + std::to_wstring(GetCurrentProcessId());
  HANDLE claim = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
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
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                     reinterpret_cast<LPCWSTR>(&PairFor), &self);
}

bool WindowsStartupPlatform::SurveyRequested() { return survey::OpenSurveyBlock(); }

void WindowsStartupPlatform::LoadSettings(IniSettings* table) { LoadHookIni(table); }

bool WindowsStartupPlatform::AllocConsole() { return ::AllocConsole() != FALSE; }

void WindowsStartupPlatform::AttachStdoutToConsole() {
  FILE* console = nullptr;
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

void WindowsStartupPlatform::Attach(HookId hook) {
  const HookPair pair = PairFor(hook);
  hookkit::Attach(pair.savedEntry, pair.hook);
}

void WindowsStartupPlatform::AttachSurveyHook(SurveyFunction function) {
  const HookPair pair = SurveyPairFor(function);
  hookkit::Attach(pair.savedEntry, pair.hook);
}

void WindowsStartupPlatform::HookSurveyImports() {
  static const hookkit::ImportedFunction kConversion{
      "MultiByteToWideChar", {"kernel32.dll", "kernelbase.dll", "api-ms-win-core-string-*"}};
  const HookPair pair = PairHook(&survey::TrueMultiByteToWideChar, survey::HookMultiByteToWideChar);
  hookkit::HookGameImports(kConversion, pair.savedEntry, pair.hook);
}

void WindowsStartupPlatform::TransactionCommit() { hookkit::TransactionCommit(); }

void WindowsStartupPlatform::StartTunnelTable(const IniSettings& settings) {
  text::StartTunnelTable(settings);
}

// Two names of one function (Wine's GetCharWidthA is GetCharWidth32A): the
// kit refuses the second, and the first hook serves both.
void WindowsStartupPlatform::AttachTextHook(text::TextFunction function) {
  const HookPair pair = TextPairFor(function);
  hookkit::Attach(pair.savedEntry, pair.hook);
}

void WindowsStartupPlatform::HandUntaggedTitlesToTunnel() {
  NarrowTitleLeftAlone = text::ShowDecodedTitle;
}

void WindowsStartupPlatform::HookTextImports() { text::HookMultiByteToWideCharImports(); }

void WindowsStartupPlatform::Log(const char* text) { LogPrintf("%s", text); }

void WindowsStartupPlatform::SetJapaneseLocaleProfile() { ::SetJapaneseLocaleProfile(); }

unsigned WindowsStartupPlatform::AnsiCodePage() { return GetACP(); }

bool WindowsStartupPlatform::RelaunchUnderLocale() {
  PROCESS_INFORMATION processInformation;
  ZeroMemory(&processInformation, sizeof processInformation);
  return ::RelaunchUnderLocale(&processInformation) == RelaunchResult::Started;
}

void WindowsStartupPlatform::ExitProcess(unsigned exitCode) { ::ExitProcess(exitCode); }

void WindowsStartupPlatform::StartCounter(int32_t intervalSeconds) {
  ProcessPlayTimeCounter().Start(intervalSeconds);
}

void WindowsStartupPlatform::StopCounter(bool processExit) {
  if (processExit) {
    ProcessPlayTimeCounter().StopAtProcessExit();
  } else {
    ProcessPlayTimeCounter().Stop();
  }
}
