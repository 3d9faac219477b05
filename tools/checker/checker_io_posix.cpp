/*
 * Implements the checker's operating-system calls with POSIX stat and standard streams, taking the
 * arguments from argv as they are.
 */
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "tools/checker/checker_io.h"

std::vector<std::string> CommandArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

bool ReadFileBytes(const std::string& path, std::string* bytes) {
  struct stat info;
  // Rejects folders and other non-regular paths before opening, so they read as failure rather
  // than as bytes.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void PrepareOutput() {}
