#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "settings/platform.h"

std::string ExecutablePath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void ShowMissingFileMessage(const std::string& gbkMessage) {
  std::fprintf(stderr, "%s\n", gbkMessage.c_str());
}
