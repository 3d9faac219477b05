// A conversion library as some engines ship it: the stand-in engine loads it
// by path from a folder other than its own, so its import of
// MultiByteToWideChar is not one of the game's.
#include <windows.h>

extern "C" __declspec(dllexport) int ConvertShiftJis(const char* bytes, int length, wchar_t* wide,
                                                     int capacity) {
  return MultiByteToWideChar(932, 0, bytes, length, wide, capacity);
}
