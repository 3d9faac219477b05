/*
 * POSIX versions of the platform calls: the executable path from /proc/self/exe, whole-file reads
 * through C stdio, and stat-based stamps in nanoseconds, the same scale FileClockNow uses. The
 * UTF-16 overloads convert the path to UTF-8 bytes and call the narrow ones.
 */
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "encoding/code_pages.h"
#include "encoding/platform.h"

std::string ExecutablePath() {
  char buffer[4096];
  // readlink writes no terminator, so the returned length alone builds the string; a failure or an
  // empty result gives an empty path.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // One allocation of the file's size; the loop still reads whatever is there.
  struct stat info;
  bytes->clear();
  // A failed fstat or a zero size only skips the reservation; the read loop below runs the same
  // either way.
  if (fstat(fileno(file), &info) == 0 && info.st_size > 0) {
    bytes->reserve(static_cast<size_t>(info.st_size));
  }
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->append(chunk, n);
  std::fclose(file);
  return true;
}

namespace {
int64_t Nanoseconds(const timespec& t) {
  // Seconds are scaled to nanoseconds before adding the remainder: 2 s and 500 ns give 2000000500.
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
}  // namespace

bool StampFile(const std::string& path, FileStamp* stamp) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  stamp->size = static_cast<uint64_t>(info.st_size);
  stamp->lastWrite = Nanoseconds(info.st_mtim);
  stamp->created = Nanoseconds(info.st_ctim);
  stamp->identity = static_cast<uint64_t>(info.st_ino);
  return true;
}

int64_t FileClockNow() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

// File names are UTF-8 bytes here.
bool ReadWholeFile(const std::u16string& path, std::string* bytes) {
  return ReadWholeFile(WideToUtf8(path), bytes);
}

bool StampFile(const std::u16string& path, FileStamp* stamp) {
  return StampFile(WideToUtf8(path), stamp);
}

void ShowMissingFileMessage(const std::string& gbkMessage) {
  // The message bytes are written unchanged, followed by a newline.
  std::fprintf(stderr, "%s\n", gbkMessage.c_str());
}
