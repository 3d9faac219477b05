#include <unistd.h>

#include <cstdio>

#include "playtime/play_time_counter.h"

// rename() replaces in one step. A target that may not be written stays, as
// it does on Windows, where a read-only file cannot be replaced.
bool ReplaceFileWith(const std::string& from, const std::string& to) {
  if (access(to.c_str(), F_OK) == 0 && access(to.c_str(), W_OK) != 0) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}
