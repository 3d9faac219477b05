#include "core/log.h"

#include <cstdarg>
#include <cstdio>

int LogPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vfprintf(stdout, format, args);
  va_end(args);
  // Flushed at once so lines survive an ExitProcess and keep their order
  // with the game's own output.
  std::fflush(stdout);
  return n;
}

void LogLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
