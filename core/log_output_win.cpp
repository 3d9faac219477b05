#include <io.h>
#include <windows.h>

#include <cstdio>
#include <mutex>

#include "core/log.h"

namespace {

// Whether standard output is a console. Asking costs a round trip to the
// system, far more than writing a line, so it is asked again only when the
// handle changes or the library has reopened standard output itself.
std::mutex g_lock;
HANDLE g_known = INVALID_HANDLE_VALUE;
bool g_knownIsConsole = false;

// A character device: a console, or NUL, which WriteConsoleW then refuses.
// (GetConsoleMode would need read access, which the C library's reopened
// "CONOUT$" stream does not have.)
bool IsConsole(HANDLE handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (handle != g_known) {
    g_knownIsConsole = GetFileType(handle) == FILE_TYPE_CHAR;
    g_known = handle;
  }
  return g_knownIsConsole;
}

void NotAConsole(HANDLE handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (handle == g_known) g_knownIsConsole = false;
}

void WriteBytes(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

// A reopened stream may get back the number of the handle it closed.
void StandardOutputReopened() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_known = INVALID_HANDLE_VALUE;
}

// Flushed at once, so lines survive an ExitProcess and keep their order with
// the game's own output.
void WriteToStandardOutput(const std::string& text) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
  if (handle == INVALID_HANDLE_VALUE || !IsConsole(handle)) return WriteBytes(text);
  // A console shows UTF-16 as the characters it is, whatever its output
  // code page.
  std::fflush(stdout);
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0);
  std::wstring wide(static_cast<size_t>(units > 0 ? units : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], units);
  DWORD written = 0;
  if (!WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
    NotAConsole(handle);
    WriteBytes(text);
  }
}
