#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "playtime/play_time_counter.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Each test runs in a fresh temporary directory, since the counter writes
// runtime.txt in the current directory.
class PlayTimeFileTest : public testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "playtime-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
  }
  void TearDown() override {
    if (immutable_) SetImmutable(false);
    fs::current_path(home_);
    fs::remove_all(dir_);
  }

  static void Write(const std::string& bytes) {
    std::ofstream("runtime.txt", std::ios::binary) << bytes;
  }
  static std::string Read() {
    std::ifstream file("runtime.txt", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }
  bool SetImmutable(bool on) {
    const int fd = open("runtime.txt", O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    immutable_ = ok && on;
    return ok;
  }
  // Polls until the file holds `bytes`; false after a generous limit.
  static bool WaitFor(const std::string& bytes) {
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
      if (Read() == bytes) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

  // Polls until the file holds a total of at least `seconds`; a file caught
  // mid-rewrite (empty) is read again.
  static bool WaitForTotal(int64_t seconds) {
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
      try {
        if (ParsePlayTime(Read()) >= seconds) return true;
      } catch (const std::invalid_argument&) {
      }
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

  fs::path home_;
  fs::path dir_;
  bool immutable_ = false;
};

TEST_F(PlayTimeFileTest, TickAddsTheIntervalToTheFirstLine) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"01-59-55\r\n", "02-00-05\r\n"},
      {"99-59-59\r\n", "100-00-09\r\n"},
      {"1:2:3\n", "01-02-13\r\n"},
      {"0-0-90\n", "00-01-40\r\n"},
      {"00-00-05\n", "00-00-15\r\n"},   // LF only
      {"00-00-05\r\n", "00-00-15\r\n"}, // CR LF
      {"00-00-05", "00-00-15\r\n"},     // no line end at all
      {"   01-00-00 played\r\nsecond line\r\n99-00-00\r\n", "01-00-10\r\n"},
      {"-1-00-00\r\n", "00--59--50\r\n"},
      {"00--59--50\r\n", "00--59--40\r\n"},
      {"2147483647-00-00\r\n", "2147483647-00-10\r\n"},
      // unreadable counts start again from the interval
      {"", "00-00-10\r\n"},
      {"\r\n01-00-00\r\n", "00-00-10\r\n"},
      {"01-02\r\n", "00-00-10\r\n"},
      {"ab-cd-ef\r\n", "00-00-10\r\n"},
      {"\xEF\xBB\xBF" "01-00-00\r\n", "00-00-10\r\n"},
      {"4294967296-00-00\r\n", "00-00-10\r\n"},
  };
  for (const auto& c : cases) {
    Write(c.before);
    PlayTimeCounter counter;
    counter.interval = 10;
    counter.Tick();
    EXPECT_EQ(Read(), c.after) << "before: " << c.before;
  }
}

TEST_F(PlayTimeFileTest, TickCreatesAMissingFileAndCountsOn) {
  PlayTimeCounter counter;
  counter.interval = 10;
  counter.Tick();
  EXPECT_EQ(Read(), "00-00-10\r\n");
  counter.Tick();
  EXPECT_EQ(Read(), "00-00-20\r\n");
}

TEST_F(PlayTimeFileTest, TickLeavesAnUnwritableFileAlone) {
  Write("01-00-00\r\n");
  fs::permissions("runtime.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Permission bits do not stop root; the immutable flag does.
  if (std::ofstream("runtime.txt", std::ios::app).is_open() && !SetImmutable(true)) {
    GTEST_SKIP() << "cannot make runtime.txt unwritable here (root, no immutable flag)";
  }
  PlayTimeCounter counter;
  counter.interval = 10;
  counter.Tick();
  EXPECT_EQ(Read(), "01-00-00\r\n");
}

TEST_F(PlayTimeFileTest, EachTickFollowsAFullPause) {
  // With interval 1 the total counts the ticks. The first comes at once, each
  // later one a full pause after the previous, and Stop waits out the last
  // pause: the run lasts at least one pause per tick. Only lower bounds are
  // checked, so a loaded machine cannot make this fail.
  const auto pause = 50ms;
  PlayTimeCounter counter(pause);
  const auto started = std::chrono::steady_clock::now();
  counter.Start(1);
  ASSERT_TRUE(WaitForTotal(3));
  counter.Stop();
  const auto elapsed = std::chrono::steady_clock::now() - started;
  const std::string text = Read();
  ASSERT_GE(text.size(), 2u);
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  const int64_t ticks = ParsePlayTime(text.substr(0, text.size() - 2));
  EXPECT_GE(ticks, 3);
  EXPECT_GE(elapsed, pause * ticks);
  EXPECT_FALSE(counter.running.load());
  EXPECT_FALSE(counter.thread.joinable());
}

TEST_F(PlayTimeFileTest, StopDuringAPauseWaitsItOutWithoutAnotherTick) {
  const auto pause = 800ms;
  PlayTimeCounter counter(pause);
  const auto started = std::chrono::steady_clock::now();
  counter.Start(1);
  ASSERT_TRUE(WaitFor("00-00-01\r\n"));
  counter.Stop();
  // The first tick ended after `started`, and its pause runs a full 800 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - started, pause);
  EXPECT_EQ(Read(), "00-00-01\r\n");
  EXPECT_FALSE(counter.thread.joinable());
}

TEST_F(PlayTimeFileTest, StopAtProcessExitDoesNotWaitForThePause) {
  // Outlives the test: the thread is left sleeping on it.
  static PlayTimeCounter counter(1h);
  counter.Start(1);
  // Reached well within the hour: the first tick comes at once.
  ASSERT_TRUE(WaitFor("00-00-01\r\n"));
  counter.StopAtProcessExit();  // would block for an hour if it joined
  EXPECT_FALSE(counter.running.load());
  // Here the thread is still inside its pause; a process exit would end it.
  // The test cannot, so it lets the thread go.
  counter.thread.detach();
}

TEST_F(PlayTimeFileTest, IntervalBelowOneStartsNothing) {
  for (int32_t interval : {0, -5}) {
    PlayTimeCounter counter(1ms);
    testing::internal::CaptureStdout();
    counter.Start(interval);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, " Play time counter not started: TIMESPLIT is " + std::to_string(interval) +
                       ", it must be 1 or more.\n");
    EXPECT_FALSE(counter.running.load());
    EXPECT_FALSE(counter.thread.joinable());
    counter.Stop();
    EXPECT_FALSE(fs::exists("runtime.txt"));
  }
}

class NoThreadCounter : public PlayTimeCounter {
 protected:
  std::thread LaunchThread() override {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  }
};

TEST_F(PlayTimeFileTest, ThreadThatCannotBeCreatedLeavesTheCounterStopped) {
  NoThreadCounter counter;
  testing::internal::CaptureStdout();
  EXPECT_NO_THROW(counter.Start(10));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind(" Play time counter not started: no thread (", 0), 0u) << out;
  EXPECT_FALSE(counter.running.load());
  counter.Stop();
  EXPECT_FALSE(fs::exists("runtime.txt"));
}

}  // namespace

namespace {

// Forks a game whose counter ticks without pause (most of the time is spent
// inside a tick) and returns once it runs, so that a delay counts from its
// start however long a busy machine takes to schedule it.
pid_t StartTickingGame() {
  int started[2];
  if (pipe(started) != 0) return -1;
  const pid_t game = fork();
  if (game == 0) {
    PlayTimeCounter counter{0ms};
    counter.interval = 1;
    const char byte = 1;
    (void)!write(started[1], &byte, 1);
    for (;;) counter.Tick();
  }
  close(started[1]);
  char byte;
  if (game > 0) (void)!read(started[0], &byte, 1);
  close(started[0]);
  return game;
}

}  // namespace

// A game killed at any moment, also in the middle of a tick, leaves a
// runtime.txt that holds the last total or the one before, never less.
TEST_F(PlayTimeFileTest, AKillAtAnyMomentNeverLosesTheTotal) {
  std::srand(12345);
  int64_t last = 0;
  int kills = 0;
  auto killAndCheck = [&](pid_t game, int round) {
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    ++kills;
    if (!fs::exists("runtime.txt")) {
      EXPECT_EQ(last, 0) << "runtime.txt lost after round " << round;
      return;
    }
    const std::string bytes = Read();
    ASSERT_TRUE(bytes.size() > 2 && bytes.substr(bytes.size() - 2) == "\r\n")
        << "round " << round << ": \"" << bytes << "\"";
    const int64_t total = ParsePlayTime(bytes.substr(0, bytes.size() - 2));
    EXPECT_GE(total, last) << "round " << round;
    last = total;
  };
  for (int round = 0; round < 200; ++round) {
    const pid_t game = StartTickingGame();
    ASSERT_GE(game, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(200 + std::rand() % 3000));
    killAndCheck(game, round);
  }
  // On a busy machine no tick may have ended in any round: one more game,
  // killed once a total is on disk, so that the total is known to grow.
  if (last == 0) {
    const pid_t game = StartTickingGame();
    ASSERT_GE(game, 0);
    while (!fs::exists("runtime.txt")) std::this_thread::sleep_for(1ms);
    killAndCheck(game, 200);
  }
  EXPECT_GE(kills, 200);
  EXPECT_GT(last, 0);
}
