/*
 * Formats or passes on diagnostic text, handing each piece to WriteToStandardOutput once.
 */
#include "core/log.h"

#include <cstdarg>
#include <cstdio>

int LogPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  char small[512];
  // Most lines fit 512 bytes. A longer one is formatted again into a string sized from n, using
  // the copied list because the first is spent.
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return n;
  }
  std::string text;
  if (static_cast<size_t>(n) < sizeof small) {
    text.assign(small, static_cast<size_t>(n));
  } else {
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(&text[0], text.size(), format, again);
    text.resize(static_cast<size_t>(n));
  }
  va_end(again);
  WriteToStandardOutput(text);
  return n;
}

void LogText(const std::string& text) {
  // Empty text writes and flushes nothing.
  if (!text.empty()) WriteToStandardOutput(text);
}

void LogLine(const std::string& text) { WriteToStandardOutput(text + "\n"); }
