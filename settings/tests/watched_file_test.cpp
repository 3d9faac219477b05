// When a watched file is read again, and what a read of it records.

#include "settings/watched_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "encoding/code_pages.h"

namespace {

// With 10 ticks a second the margin is 20 ticks. The write time 1000 lies within it of a read at
// 1020 (1000 >= 1020 - 20), so that read is redone, while a read at 1021 is trusted.
TEST(WatchedFile, ReadAgainWhenTheStatusChangesOrTheReadWasTooFresh) {
  const int64_t second = 10;
  const FileStamp old{100, 1000, 900, 7};
  const FileVersion read{old, 2000};
  const struct {
    const char* name;
    std::optional<FileStamp> now;
    int64_t readAt;
    bool again;
  } cases[] = {
      {"unchanged, written long before the read", old, 2000, false},
      {"another size", FileStamp{101, 1000, 900, 7}, 2000, true},
      {"another write time", FileStamp{100, 1001, 900, 7}, 2000, true},
      {"created anew", FileStamp{100, 1000, 901, 7}, 2000, true},
      {"another file renamed over it", FileStamp{100, 1000, 900, 8}, 2000, true},
      {"gone", std::nullopt, 2000, true},
      {"unchanged, but written within 2 s of the read", old, 1000 + 2 * second, true},
      {"unchanged, written just over 2 s before the read", old, 1000 + 2 * second + 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NeedsRead(FileVersion{old, c.readAt}, c.now, second), c.again) << c.name;
  }
  // A default FileVersion has no stamp. A file missing then and now needs no read; one that has
  // since appeared does.
  const FileVersion missing;
  EXPECT_FALSE(NeedsRead(missing, std::nullopt, second));
  EXPECT_TRUE(NeedsRead(missing, old, second));
  EXPECT_FALSE(NeedsRead(read, old, second));
}

// A name no code page but Unicode holds, given as UTF-16.
TEST(WatchedFile, ReadsTheWholeFileByEitherPathAndStampsItFirst) {
  // The process id keeps concurrent test runs from sharing one file.
  const std::string prefix = testing::TempDir() + "tf-watched-" + std::to_string(getpid());
  const std::u16string widePath =
      std::u16string(prefix.begin(), prefix.end()) + u"-\u673A\U0001F600";
  const std::string path = WideToUtf8(widePath);
  // Seven bytes with a Ctrl-Z, a CR LF pair and a NUL. Both read paths must return them unchanged,
  // with no text-mode translation and no stop at the NUL or the Ctrl-Z.
  const std::string bytes("a\x1A\r\nb\0c", 7);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  // Taken before the reads, so readAt, stamped as each read begins, cannot be earlier.
  const int64_t before = FileClockNow();
  std::string narrowBytes, wideBytes;
  FileVersion narrow, wide;
  ASSERT_TRUE(ReadWatchedFile(path, &narrowBytes, &narrow));
  ASSERT_TRUE(ReadWatchedFile(widePath, &wideBytes, &wide));
  EXPECT_EQ(narrowBytes, bytes);
  EXPECT_EQ(wideBytes, bytes);
  ASSERT_TRUE(narrow.stamp.has_value());
  EXPECT_EQ(narrow.stamp->size, bytes.size());
  EXPECT_EQ(StatusOf(widePath), narrow.stamp);
  EXPECT_GE(narrow.readAt, before);
  // Just written: not to be trusted yet.
  EXPECT_TRUE(NeedsRead(narrow, StatusOf(path)));

  std::remove(path.c_str());
  EXPECT_FALSE(StatusOf(path).has_value());
  FileVersion gone;
  // The read fails, yet it still records that no stamp was seen, which then matches the missing
  // status below.
  EXPECT_FALSE(ReadWatchedFile(widePath, &wideBytes, &gone));
  EXPECT_FALSE(gone.stamp.has_value());
  EXPECT_TRUE(NeedsRead(narrow, StatusOf(path)));
  EXPECT_FALSE(NeedsRead(gone, StatusOf(path)));
}

}  // namespace
