#include <windows.h>

#include "proxy/proxy_win.h"
#include "settings/ini_settings.h"
#include "startup/deferred_attach_win.h"
#include "startup/startup_platform_win.h"

namespace {
// Filled at attach; its GLOBAL/TIMER decides at detach whether the counter
// was started and must be stopped.
IniSettings StartupSettings;

void RunAttachStepNow() {
  WindowsStartupPlatform platform;
  RunAttachStep(platform, StartupSettings);
}
}  // namespace

// The library's one export: no arguments, no result, no effect.
void stratmessage() {}

// Always success: the library stays loaded whatever hook.ini holds. Thread
// attach and detach change nothing.
BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  WindowsStartupPlatform platform;
  if (reason == DLL_PROCESS_ATTACH) {
    // A proxy passes the game's calls on from here on, whatever comes next
    // (a box, a relaunch, or a copy of the library that attached first).
    proxy::ConnectProxyExports(self);
    // Wine's user32.dll imports version.dll, so a version.dll proxy comes
    // before user32 and gdi32 are ready: its attach waits for the first
    // thread to start, still before the game's code.
    if (proxy::AttachesBeforeUser32(self) && AttachAtFirstThreadStart(RunAttachStepNow)) return TRUE;
    RunAttachStep(platform, StartupSettings);
  } else if (reason == DLL_PROCESS_DETACH) {
    // A reserved pointer means the process is ending, not a FreeLibrary.
    RunDetachStep(platform, StartupSettings, reserved != nullptr);
  }
  return TRUE;
}
