#include <windows.h>

#include "startup/process_tables.h"
#include "startup/startup_platform_win.h"

// The library's one export: no arguments, no result, no effect.
void stratmessage() {}

// Always success: the library stays loaded whatever hook.ini holds. Thread
// attach and detach change nothing.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  WindowsStartupPlatform platform;
  if (reason == DLL_PROCESS_ATTACH) {
    RunAttachStep(platform, StartupSettings);
  } else if (reason == DLL_PROCESS_DETACH) {
    // A reserved pointer means the process is ending, not a FreeLibrary.
    RunDetachStep(platform, StartupSettings, reserved != nullptr);
  }
  return TRUE;
}
