#include "startup/startup_plan.h"

#include <initializer_list>

#include "settings/ini_settings.h"

namespace {

const char kGlobal[] = "GLOBAL";
constexpr unsigned kJapaneseCodePage = 932;
constexpr int32_t kDefaultTimeSplit = 10;

bool SwitchIs(const IniSettings& settings, const char* key, int32_t value) {
  return settings.GetInt(kGlobal, key, 0) == value;
}

// One transaction per font hook, so a hook the kit cannot attach leaves the
// others in place.
void AttachFontHooks(StartupPlatform& platform, std::initializer_list<HookId> hooks) {
  platform.LoadPrivateFont();
  for (HookId hook : hooks) {
    platform.TransactionBegin();
    platform.UpdateThread();
    platform.Attach(hook);
    platform.TransactionCommit();
  }
}

// The four title hooks take effect together or not at all.
void AttachWindowHooks(StartupPlatform& platform) {
  platform.TransactionBegin();
  platform.UpdateThread();
  platform.Log("Window Text func HOOKED!\n");
  for (HookId hook : {HookId::SetWindowTextA, HookId::SetWindowTextW, HookId::CreateWindowExA,
                      HookId::CreateWindowExW}) {
    platform.Attach(hook);
  }
  platform.TransactionCommit();
}

}  // namespace

const char* HookName(HookId id) {
  switch (id) {
    case HookId::CreateFontA: return "CreateFontA";
    case HookId::CreateFontW: return "CreateFontW";
    case HookId::CreateFontIndirectA: return "CreateFontIndirectA";
    case HookId::CreateFontIndirectW: return "CreateFontIndirectW";
    case HookId::SetWindowTextA: return "SetWindowTextA";
    case HookId::SetWindowTextW: return "SetWindowTextW";
    case HookId::CreateWindowExA: return "CreateWindowExA";
    case HookId::CreateWindowExW: return "CreateWindowExW";
  }
  return "?";
}

InstallOutcome InstallHooks(StartupPlatform& platform) {
  IniSettings settings;
  platform.LoadSettings(&settings);

  if (SwitchIs(settings, "DEBUG", 1) && platform.AllocConsole()) platform.AttachStdoutToConsole();

  if (SwitchIs(settings, "MODE", 1)) {
    AttachFontHooks(platform, {HookId::CreateFontA, HookId::CreateFontW});
  } else if (SwitchIs(settings, "MODE", 2)) {
    AttachFontHooks(platform, {HookId::CreateFontIndirectA, HookId::CreateFontIndirectW});
  } else if (SwitchIs(settings, "MODE", 3)) {
    // Three, not four: CreateFontIndirectW stays with the system.
    AttachFontHooks(platform,
                    {HookId::CreateFontA, HookId::CreateFontW, HookId::CreateFontIndirectA});
  }

  if (SwitchIs(settings, "CHANGEWINDOW", 1)) AttachWindowHooks(platform);

  if (SwitchIs(settings, "LE", 1)) {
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
  platform.PinLibrary();
  if (InstallHooks(platform) == InstallOutcome::ProcessEnded) return;

  platform.LoadSettings(&startupSettings);
  if (SwitchIs(startupSettings, "TIMER", 1)) {
    IniSettings timer;
    platform.LoadSettings(&timer);
    platform.StartCounter(timer.GetInt("TIMER", "TIMESPLIT", kDefaultTimeSplit));
  }
}

void RunDetachStep(StartupPlatform& platform, const IniSettings& startupSettings,
                   bool processExit) {
  // Not loaded again: the value read at attach decides, so the counter is
  // stopped exactly when it was started.
  if (SwitchIs(startupSettings, "TIMER", 1)) platform.StopCounter(processExit);
}
