// The proxy form of the stand-in game imports winmm.dll and version.dll by
// name and winmm's ordinal 2 by ordinal, as games do: with the proxies beside
// it, the system loads them, and so TypeFerry, before the game's code runs.

#include <windows.h>

#include "game.h"
#include "proxy_check.h"

// winmm.dll's ordinal 2, through an import library that names only the
// ordinal (winmm_ordinal.def). Never called: its address is what is checked.
extern "C" __declspec(dllimport) void TfWinmmOrdinal2();

GAME_COMMAND(CmdProxyCalls, "proxycalls",
             "proxycalls  (timeGetTime, GetFileVersionInfoSizeW and winmm's ordinal 2 through the import table)") {
  if (!args.empty()) return false;
  const DWORD first = timeGetTime();
  Sleep(50);
  const DWORD later = timeGetTime();
  game::Print(later > first ? "timeGetTime: rises" : "timeGetTime: does not rise");
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(L"C:\\windows\\system32\\kernel32.dll", &handle);
  game::Print(std::string("GetFileVersionInfoSizeW of kernel32.dll: ") + (size ? "not zero" : "zero"));

  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  HMODULE system = GetModuleHandleW((std::wstring(folder) + L"\\winmm.dll").c_str());
  const void* imported = reinterpret_cast<const void*>(&TfWinmmOrdinal2);
  bool stub = false;
  const void* lands = proxycheck::Landing(imported, &stub);
  const bool reaches = system && lands == reinterpret_cast<const void*>(GetProcAddress(system, MAKEINTRESOURCEA(2)));
  game::PrintF("winmm ordinal 2 by ordinal: imported from %s%s, %s", proxycheck::Describe(imported).c_str(),
               stub ? " (a stub)" : "", reaches ? "reaches the system's ordinal 2" : "goes elsewhere");
  return true;
}
