#include "settings/watched_file.h"

namespace {

// A file whose last write is this close to the moment it was read may have
// been written again within the same timestamp tick after the read, which no
// status query could then tell. The coarsest write time a game folder may
// have is FAT's, 2 seconds; NTFS and ext4 are far finer.
constexpr int64_t kRacyMarginSeconds = 2;

template <class Path>
std::optional<FileStamp> Status(const Path& path) {
  FileStamp stamp;
  if (!StampFile(path, &stamp)) return std::nullopt;
  return stamp;
}

template <class Path>
bool Read(const Path& path, std::string* bytes, FileVersion* version) {
  version->readAt = FileClockNow();
  // The status comes before the read: a write between the two leaves a
  // stamp older than the bytes, which the next check sees as a change.
  version->stamp = Status(path);
  return ReadWholeFile(path, bytes);
}

}  // namespace

std::optional<FileStamp> StatusOf(const std::string& path) { return Status(path); }
std::optional<FileStamp> StatusOf(const std::u16string& path) { return Status(path); }

bool ReadWatchedFile(const std::string& path, std::string* bytes, FileVersion* version) {
  return Read(path, bytes, version);
}
bool ReadWatchedFile(const std::u16string& path, std::string* bytes, FileVersion* version) {
  return Read(path, bytes, version);
}

bool NeedsRead(const FileVersion& last, const std::optional<FileStamp>& now,
               int64_t ticksPerSecond) {
  if (last.stamp.has_value() != now.has_value()) return true;
  if (!now) return false;  // missing then and now
  if (!(*last.stamp == *now)) return true;
  return now->lastWrite >= last.readAt - kRacyMarginSeconds * ticksPerSecond;
}
