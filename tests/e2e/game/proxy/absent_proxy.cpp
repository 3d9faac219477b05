// A proxy of version.dll with two exports the system's version.dll lacks
// (a name, and an ordinal without one), for the case that calls them; built
// again as tfnosystem.dll, whose system DLL does not exist. Only the proxy's
// own part of the library: the exports, the load of the system DLL, the box.

#include <windows.h>

#include "proxy/proxy_win.h"

void stratmessage() {}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) proxy::ConnectProxyExports(self);
  return TRUE;
}
