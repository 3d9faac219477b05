#include "fonts/font_log.h"

#include <cstdarg>
#include <cstdio>

#include "settings/code_pages.h"
#include "core/log.h"

void AppendNarrow(FontLog* log, const std::string& bytes) {
  FontLogPiece piece;
  piece.narrow = bytes;
  log->push_back(piece);
}

void AppendWide(FontLog* log, const std::u16string& text) {
  FontLogPiece piece;
  piece.wide = true;
  piece.text = text;
  log->push_back(piece);
}

void AppendFormat(FontLog* log, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // Every format here is a fixed text with a few numbers: far below the buffer.
  if (n > 0) AppendNarrow(log, std::string(buffer, static_cast<size_t>(n) < sizeof buffer
                                                       ? static_cast<size_t>(n)
                                                       : sizeof buffer - 1));
}

std::string FontLogBytes(const FontLog& log, unsigned wideCodePage) {
  std::string bytes;
  for (const FontLogPiece& piece : log) {
    bytes += piece.wide ? WideToCodePage(piece.text, wideCodePage) : piece.narrow;
  }
  return bytes;
}

namespace {

// UTF-16 text as the C library's "%ls" takes it (wchar_t is 16 bits on
// Windows, 32 elsewhere).
std::wstring AsWchar(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

// As few writes as the pieces allow: each output call flushes the stream.
void WriteFontLog(const FontLog& log) {
  std::string narrow;
  for (const FontLogPiece& piece : log) {
    if (piece.wide) {
      LogPrintf("%s%ls", narrow.c_str(), AsWchar(piece.text).c_str());
      narrow.clear();
    } else {
      narrow += piece.narrow;
    }
  }
  if (!narrow.empty()) LogPrintf("%s", narrow.c_str());
}
