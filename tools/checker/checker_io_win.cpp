/*
 * Implements the checker's operating-system calls with Windows wide-character functions, turning
 * each UTF-8 path into UTF-16 first so names outside the ANSI code page still open.
 */
#include <windows.h>

#include <cstdio>

#include "tools/checker/checker_io.h"
#include "tools/tool_text_win.h"

// The arguments as the user typed them, whatever the ANSI code page.
std::vector<std::string> CommandArguments(int, char**) { return CommandLineArguments(); }

bool ReadFileBytes(const std::string& path, std::string* bytes) {
  FILE* f = _wfopen(WideFromUtf8(path).c_str(), L"rb");
  if (!f) return false;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->append(chunk, n);
  // fread returns 0 both at end of file and on error, so ferror decides the result after the loop.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void PrepareOutput() { SetConsoleOutputCP(CP_UTF8); }
