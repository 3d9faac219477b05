/*
 * Linux versions of the executable path, whole-file read and missing-file message on stderr.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "settings/platform.h"

std::string ExecutablePath() {
  char buffer[4096];
  // readlink writes no terminator, so its count gives the length; failure gives an empty path.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // One allocation of the file's size; the loop still reads whatever is there.
  struct stat info;
  bytes->clear();
  if (fstat(fileno(file), &info) == 0 && info.st_size > 0) {
    bytes->reserve(static_cast<size_t>(info.st_size));
  }
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->append(chunk, n);
  std::fclose(file);
  return true;
}

void ShowMissingFileMessage(const std::string& gbkMessage) {
  std::fprintf(stderr, "%s\n", gbkMessage.c_str());
}
