#include "playtime/play_time_counter.h"

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "core/log.h"

namespace {

const char kFileName[] = "runtime.txt";
const char kNewFileName[] = "runtime.txt.new";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

[[noreturn]] void Reject() { throw std::invalid_argument("Invalid time format"); }

void SkipBlanks(const std::string& text, size_t& pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
}

// Optional sign and decimal digits, as a signed 32-bit value.
int32_t ReadField(const std::string& text, size_t& pos) {
  SkipBlanks(text, pos);
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') Reject();
  // Magnitude kept below 2^32 so it never overflows; anything past the 32-bit
  // range is rejected once all digits are read.
  const int64_t cap = int64_t{1} << 32;
  int64_t magnitude = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    magnitude = magnitude * 10 + (text[pos] - '0');
    if (magnitude > cap) magnitude = cap;
    ++pos;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    Reject();
  }
  return static_cast<int32_t>(value);
}

// Any one non-blank character; it is not examined.
void SkipSeparator(const std::string& text, size_t& pos) {
  SkipBlanks(text, pos);
  if (pos >= text.size()) Reject();
  ++pos;
}

// The first line of the count, without its "\n"; false when the file cannot
// be opened for update ("r+": it must exist and be writable, and nothing is
// truncated) or holds no character. C stdio rather than the C++ streams,
// which would bring their locale machinery into every DLL.
bool ReadFirstLine(const char* path, std::string* line) {
  FILE* file = std::fopen(path, "r+b");
  if (!file) return false;
  bool any = false;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    any = true;
    if (c == '\n') break;
    line->push_back(static_cast<char>(c));
  }
  std::fclose(file);
  return any;
}

}  // namespace

std::string FormatPlayTime(int64_t totalSeconds) {
  const int64_t hours = totalSeconds / 3600;
  const int64_t minutes = (totalSeconds - hours * 3600) / 60;
  const int64_t seconds = totalSeconds - hours * 3600 - minutes * 60;
  char text[80];
  std::snprintf(text, sizeof text, "%02" PRId64 "-%02" PRId64 "-%02" PRId64, hours, minutes,
                seconds);
  return text;
}

int64_t ParsePlayTime(const std::string& line) {
  size_t pos = 0;
  const int32_t hours = ReadField(line, pos);
  SkipSeparator(line, pos);
  const int32_t minutes = ReadField(line, pos);
  SkipSeparator(line, pos);
  const int32_t seconds = ReadField(line, pos);
  // Summed in 64 bits: a large hours field must not wrap into a wrong total.
  return int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds;
}

PlayTimeCounter::PlayTimeCounter(std::chrono::milliseconds secondLength)
    : secondLength_(secondLength) {}

void PlayTimeCounter::Start(int32_t intervalSeconds) {
  interval = intervalSeconds;
  if (intervalSeconds < 1) {
    // Without a pause the thread would rewrite runtime.txt in a tight loop.
    LogPrintf(" Play time counter not started: TIMESPLIT is %d, it must be 1 or more.\n",
              intervalSeconds);
    return;
  }
  running.store(true);
  try {
    thread = LaunchThread();
  } catch (const std::system_error& error) {
    // The game goes on without the counter rather than ending on an
    // uncaught exception inside the library entry.
    running.store(false);
    LogPrintf(" Play time counter not started: no thread (%s).\n", error.what());
  }
}

void PlayTimeCounter::Stop() {
  running.store(false);
  if (thread.joinable()) thread.join();
  thread = std::thread();
}

void PlayTimeCounter::StopAtProcessExit() {
  // The thread object is left as it is: joining or detaching would touch
  // thread bookkeeping that the ended thread may have left mid-change.
  running.store(false);
}

std::thread PlayTimeCounter::LaunchThread() { return std::thread(&PlayTimeCounter::Run, this); }

void PlayTimeCounter::Run() {
  while (running.load()) {
    Tick();
    Pause();
  }
}

void PlayTimeCounter::Pause() const {
  if (interval <= 0) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + secondLength_ * int64_t{interval};
  // A sleep may end early; the pause lasts until the clock has reached the end.
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    std::this_thread::sleep_for(end - now);
  }
}

void PlayTimeCounter::Tick() {
  std::lock_guard<std::mutex> lock(fileMutex);
  int64_t total = 0;
  std::string line;
  if (ReadFirstLine(kFileName, &line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      total = ParsePlayTime(line);
    } catch (const std::invalid_argument&) {
      total = 0;  // an unreadable count starts again
    }
  }
  total += interval;
  // Binary, so the line end is CR LF on every platform and never doubled.
  FILE* file = std::fopen(kNewFileName, "wb");
  if (!file) return;
  const std::string text = FormatPlayTime(total) + "\r\n";
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) {
    std::remove(kNewFileName);
    return;
  }
  if (!ReplaceFileWith(kNewFileName, kFileName)) std::remove(kNewFileName);
}
