// A DLL of the game that converts Shift-JIS through its own import of
// MultiByteToWideChar, once when it is attached and once per call.
#include <windows.h>

namespace {
int Convert() {
  wchar_t wide[8];
  return MultiByteToWideChar(932, 0, "\x82\xA0", 2, wide, 8);  // あ
}
}  // namespace

extern "C" __declspec(dllexport) int KitConvert() { return Convert(); }

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) Convert();
  return TRUE;
}
