#include "startup/startup_plan.h"

#include <initializer_list>
#include <vector>

#include "fonts/font_modes.h"
#include "settings/hook_ini.h"
#include "settings/hook_ini_schema.h"
#include "settings/ini_settings.h"
#include "survey/survey_record.h"
#include "text/text_functions.h"
#include "text/tunnel_settings.h"

namespace {

constexpr char kGlobal[] = "GLOBAL";
constexpr unsigned kJapaneseCodePage = 932;

// One transaction per font hook, so a hook the kit cannot attach leaves the
// others in place.
void AttachFontHooks(StartupPlatform& platform, const std::vector<HookedFunction>& functions) {
  platform.LoadPrivateFont();
  for (HookedFunction function : functions) {
    platform.TransactionBegin();
    platform.UpdateThread();
    platform.Attach(function);
    platform.TransactionCommit();
  }
}

// With the face changed, a game that looks for its Japanese face before it
// makes a font must find it: the enumerations report it.
void AttachEnumerationHooks(StartupPlatform& platform) {
  for (HookedFunction function : FunctionsDoing({FunctionJob::EnumeratesFonts})) {
    platform.TransactionBegin();
    platform.UpdateThread();
    platform.Attach(function);
    platform.TransactionCommit();
  }
}

// The four title hooks take effect together or not at all.
void AttachWindowHooks(StartupPlatform& platform) {
  platform.TransactionBegin();
  platform.UpdateThread();
  platform.Log("Window Text func HOOKED!\n");
  for (HookedFunction hook : FunctionsDoing({FunctionJob::SetsTitle})) platform.Attach(hook);
  platform.TransactionCommit();
}

// The tunnel's table first, so its hooks decode from their first call; each
// hook in a transaction of its own, like the font hooks. With the title hooks
// on, they hand on the titles they leave alone, and a title they tag is
// never decoded.
void AttachTextHooks(StartupPlatform& platform, const IniSettings& settings, bool titleHooksOn) {
  platform.StartTunnelTable(settings);
  for (HookedFunction function : text::TextFunctionsToHook(titleHooksOn)) {
    platform.TransactionBegin();
    platform.UpdateThread();
    platform.AttachTextHook(function);
    platform.TransactionCommit();
  }
  if (titleHooksOn) platform.HandUntaggedTitlesToTunnel();
  platform.HookTextImports();
}

// Every surveyed function, each in a transaction of its own like the font
// hooks: one the kit cannot attach leaves the others recording.
void AttachSurveyHooks(StartupPlatform& platform) {
  for (HookedFunction function : SurveyedFunctions()) {
    platform.TransactionBegin();
    platform.UpdateThread();
    platform.AttachSurveyHook(function);
    platform.TransactionCommit();
  }
  platform.HookSurveyImports();
}

}  // namespace

InstallOutcome InstallHooks(StartupPlatform& platform) {
  IniSettings settings;
  platform.LoadSettings(&settings);

  if (ReadSwitch(settings, HookIniRow(kGlobal, "DEBUG")) && platform.AllocConsole()) {
    platform.AttachStdoutToConsole();
  }

  // MODE 1, 2 or 3 hooks its font functions; any other value none.
  const std::vector<HookedFunction>& fonts =
      FontFunctionsOfMode(ReadNumber(settings, HookIniRow(kGlobal, "MODE")));
  if (!fonts.empty()) {
    AttachFontHooks(platform, fonts);
    if (ReadSwitch(settings, HookIniRow("FONT", "CHANGEFONT"))) AttachEnumerationHooks(platform);
  }

  const bool titleHooksOn = ReadSwitch(settings, HookIniRow(kGlobal, "CHANGEWINDOW"));
  if (titleHooksOn) AttachWindowHooks(platform);

  if (text::TunnelRequested(settings)) AttachTextHooks(platform, settings, titleHooksOn);

  if (ReadSwitch(settings, HookIniRow(kGlobal, "LE"))) {
    platform.SetJapaneseLocaleProfile();
    // A relaunch that did not start a new process leaves this one to run on
    // with its hooks and counter: ending it would leave the player with no game.
    if (platform.AnsiCodePage() != kJapaneseCodePage && platform.RelaunchUnderLocale()) {
      platform.ExitProcess(0);
      return InstallOutcome::ProcessEnded;
    }
  }
  return InstallOutcome::GoOn;
}

void RunAttachStep(StartupPlatform& platform, IniSettings& startupSettings) {
  // Hooks, console, counter and relaunch belong to the process: once.
  if (!platform.ClaimProcess()) return;
  platform.PinLibrary();
  if (platform.SurveyRequested()) {
    AttachSurveyHooks(platform);
    return;
  }
  if (InstallHooks(platform) == InstallOutcome::ProcessEnded) return;

  platform.LoadSettings(&startupSettings);
  if (ReadSwitch(startupSettings, HookIniRow(kGlobal, "TIMER"))) {
    IniSettings timer;
    platform.LoadSettings(&timer);
    platform.StartCounter(ReadNumber(timer, HookIniRow("TIMER", "TIMESPLIT")));
  }
}

void RunDetachStep(StartupPlatform& platform, const IniSettings& startupSettings,
                   bool processExit) {
  // Not loaded again: the value read at attach decides, so the counter is
  // stopped exactly when it was started.
  if (ReadSwitch(startupSettings, HookIniRow(kGlobal, "TIMER"))) platform.StopCounter(processExit);
}
