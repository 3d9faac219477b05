// A DLL that looks MultiByteToWideChar up by name, as some engine libraries
// look up every system function, and converts through what it got; it also
// exports a MultiByteToWideChar of its own (lookup_converter.def).
#include <windows.h>

using ConvertFunction = int(WINAPI*)(UINT, DWORD, LPCSTR, int, LPWSTR, int);

extern "C" __declspec(dllexport) int LookupConvert(const char* bytes, int length, wchar_t* out,
                                                   int room) {
  const auto convert = reinterpret_cast<ConvertFunction>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "MultiByteToWideChar")));
  return convert ? convert(932, 0, bytes, length, out, room) : -1;
}

// Not the system's function: a number no conversion gives.
extern "C" int WINAPI OwnMultiByteToWideChar(UINT, DWORD, LPCSTR, int, LPWSTR, int) {
  return -42;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
