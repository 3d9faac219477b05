/*
 * Writes log bytes straight to stdout and flushes; reopening needs nothing here.
 */
#include <cstdio>

#include "core/log.h"

void WriteToStandardOutput(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void StandardOutputReopened() {}
