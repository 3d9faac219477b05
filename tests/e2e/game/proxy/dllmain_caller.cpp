// A DLL of the game that imports winmm.dll and calls it from its own DllMain,
// on the thread that holds the loader lock: with TypeFerry's winmm.dll proxy
// beside the game, the loader attaches the proxy (which loads the system's
// winmm.dll) and then calls this DllMain, whose calls go through the proxy.

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

void Say(const char* line) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(std::strlen(line)), &written,
            nullptr);
}

std::wstring FolderOf(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  std::wstring text = path;
  return text.substr(0, text.find_last_of(L'\\'));
}

void CallThroughWinmm() {
  // The import's address: the proxy's export when it is the winmm.dll loaded.
  HMODULE owner = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&timeGetDevCaps), &owner);
  const bool proxy = owner && _wcsicmp(FolderOf(owner).c_str(), FolderOf(nullptr).c_str()) == 0;
  TIMECAPS caps = {};
  const MMRESULT result = timeGetDevCaps(&caps, sizeof caps);
  const DWORD time = timeGetTime();
  char line[200];
  std::snprintf(line, sizeof line,
                "dllmain_caller: timeGetDevCaps through the winmm.dll %s gave %u, period %s; "
                "timeGetTime %s\n",
                proxy ? "of the game's folder" : "of elsewhere", result,
                caps.wPeriodMin > 0 && caps.wPeriodMax >= caps.wPeriodMin ? "set" : "not set",
                time ? "a time" : "0");
  Say(line);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) CallThroughWinmm();
  return TRUE;
}
