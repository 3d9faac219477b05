#pragma once
// The library's life cycle without Windows: which switches of hook.ini are
// read, what each turns on, and in which order the platform is asked to act.
// The Windows layer (startup_platform_win.cpp) only carries out each request.

#include <cstdint>

#include "core/hooked_functions.h"

class IniSettings;

// What the start-up steps ask of the platform, one call per operation, in the
// order the steps make them.
class StartupPlatform {
 public:
  virtual ~StartupPlatform() = default;

  // Whether this copy of the library is the first in the process to attach.
  // A game can hold two: a proxy beside a game whose import table names
  // TYPEFERRY.dll too, or proxies under two names. Only the first attaches.
  virtual bool ClaimProcess() = 0;
  // Keeps the library mapped for the life of the process: hooks are never
  // detached, so a FreeLibrary must not unmap the code they jump into.
  virtual void PinLibrary() = 0;
  // Whether typeferry-launch --survey made this process's survey block; the
  // library then records the game's calls instead of reading hook.ini.
  virtual bool SurveyRequested() = 0;
  // IniSettings::Load of hook.ini into `table`; the result is not examined.
  virtual void LoadSettings(IniSettings* table) = 0;
  virtual bool AllocConsole() = 0;
  // Standard output reopened on "CONOUT$" ("w"), character-type locale
  // "zh-ch", console output code page 932.
  virtual void AttachStdoutToConsole() = 0;
  virtual void LoadPrivateFont() = 0;
  // The interception kit; UpdateThread names the calling thread.
  virtual void TransactionBegin() = 0;
  virtual void UpdateThread() = 0;
  virtual void Attach(HookedFunction hook) = 0;
  // The survey's recording hook of a function (the font and title functions,
  // the narrow text calls and the font enumerations), instead of the
  // library's hooks.
  virtual void AttachSurveyHook(HookedFunction function) = 0;
  // The survey's count of MultiByteToWideChar from Shift-JIS, hooked in the
  // import tables of the game's executable and the DLLs of its folder.
  virtual void HookSurveyImports() = 0;
  virtual void TransactionCommit() = 0;
  // The tunnel (TEXT/TUNNEL=1): reads the table that `settings` name and
  // starts watching it; attaches one decoding hook; has the title hooks hand
  // the titles they leave alone to the tunnel; hooks MultiByteToWideChar in
  // the game's import tables.
  virtual void StartTunnelTable(const IniSettings& settings) = 0;
  virtual void AttachTextHook(HookedFunction function) = 0;
  virtual void HandUntaggedTitlesToTunnel() = 0;
  virtual void HookTextImports() = 0;
  virtual void Log(const char* text) = 0;
  virtual void SetJapaneseLocaleProfile() = 0;
  virtual unsigned AnsiCodePage() = 0;
  // True only when the loader reports that it has started the new process.
  virtual bool RelaunchUnderLocale() = 0;
  // Never returns on Windows; test platforms return and record it.
  virtual void ExitProcess(unsigned exitCode) = 0;
  virtual void StartCounter(int32_t intervalSeconds) = 0;
  // `processExit`: the system is ending the process and has already ended
  // the counter thread, so nothing may wait for it.
  virtual void StopCounter(bool processExit) = 0;
};

enum class InstallOutcome { GoOn, ProcessEnded };

// Reads hook.ini into a table of its own and, by its GLOBAL switches: console,
// private font and font hooks (one transaction each; with FONT/CHANGEFONT=1
// the font enumerations too, one transaction each), the four window hooks
// (one transaction), by TEXT/TUNNEL the tunnel (its table, then its hooks, one
// transaction each), locale profile and relaunch.
InstallOutcome InstallHooks(StartupPlatform& platform);

// Process attach: nothing when another copy of the library in the process
// attached first; else pin; for a survey, the recording hooks and nothing
// else (no hook.ini, console, counter or relaunch); otherwise InstallHooks,
// StartupSettings, the counter.
void RunAttachStep(StartupPlatform& platform, IniSettings& startupSettings);

// Process detach: stops the counter when GLOBAL/TIMER read 1 at attach.
void RunDetachStep(StartupPlatform& platform, const IniSettings& startupSettings,
                   bool processExit);
