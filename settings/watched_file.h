#pragma once
// A file read whole and read again only when it may have changed: hook.ini
// (every hook asks for it) and the tunnel's table (a watcher looks at it).
// Its status is taken before its bytes, and a read is trusted only once the
// file's last write lies safely before it (the 2-second rule below).

#include <cstdint>
#include <optional>
#include <string>

#include "encoding/platform.h"

// The status of the file now; nothing when it cannot be queried (missing).
std::optional<FileStamp> StatusOf(const std::string& path);
std::optional<FileStamp> StatusOf(const std::u16string& path);

// What one read of the file saw.
struct FileVersion {
  std::optional<FileStamp> stamp;  // taken before the bytes; nothing when missing
  int64_t readAt = 0;              // file clock when the read began
};

// The whole file into `bytes`, and its version into `version`; false when
// the file cannot be read (the version then says what was seen).
bool ReadWatchedFile(const std::string& path, std::string* bytes, FileVersion* version);
bool ReadWatchedFile(const std::u16string& path, std::string* bytes, FileVersion* version);

// Whether a file read as `last` must be read again, its status being `now`:
// the status changed, or the read came within 2 seconds of the file's last
// write, too close to tell a later write in the same tick from none.
bool NeedsRead(const FileVersion& last, const std::optional<FileStamp>& now,
               int64_t ticksPerSecond = kFileClockTicksPerSecond);
