#include "playtime/play_time_counter.h"

// Not counting yet: the thread and the file format are not wired in.

void PlayTimeCounter::Start(int32_t) {}
void PlayTimeCounter::Stop() {}

PlayTimeCounter& ProcessPlayTimeCounter() {
  static PlayTimeCounter counter;
  return counter;
}
