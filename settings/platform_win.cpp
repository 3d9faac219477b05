#include <windows.h>

#include <cstdio>

#include "settings/code_pages.h"
#include "settings/platform.h"

std::string ExecutablePath() {
  char buffer[1024] = {};
  const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  return std::string(buffer, n < sizeof buffer ? n : sizeof buffer - 1);
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  // Binary read with our own line splitting: a Ctrl-Z in the file must not end it early.
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char chunk[65536];
  size_t n;
  bytes->clear();
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->append(chunk, n);
  std::fclose(file);
  return true;
}

void ShowMissingFileMessage(const std::string& gbkMessage) {
  std::u16string text = GbkToWide(gbkMessage.data(), gbkMessage.size());
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.c_str()), nullptr, MB_OK);
}
