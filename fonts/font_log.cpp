/*
 * Builds the UTF-8 font log by appending text converted from a code page or from UTF-16, plus
 * printf-formatted ASCII, then passes the finished string to the console log in a single call.
 */
#include "fonts/font_log.h"

#include <cstdarg>
#include <cstdio>

#include "core/log.h"
#include "encoding/code_pages.h"

void AppendText(FontLog* log, const std::string& bytes, unsigned codePage) {
  *log += CodePageToUtf8(bytes, codePage);
}

void AppendWide(FontLog* log, const std::u16string& text) { *log += WideToUtf8(text); }

void AppendFormat(FontLog* log, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  // vsnprintf returns the length the whole text needs, which can exceed the buffer. The append
  // below then takes at most 511 bytes, leaving out the terminator, and a negative or zero result
  // appends nothing.
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // Every format here is a fixed text with a few numbers: far below the buffer.
  if (n > 0) log->append(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n)
                                                                        : sizeof buffer - 1);
}

void WriteFontLog(const FontLog& log) { LogText(log); }
