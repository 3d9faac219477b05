#pragma once
// The few things more than one floor needs from the operating system: the
// executable's path, whole-file reads and file stamps (hook.ini and the
// tunnel table), the missing-file box.

#include <cstdint>
#include <string>

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// Full path of the running executable (Windows: GetModuleFileNameA, 1024 bytes).
std::string ExecutablePath();

// Reads a whole file as bytes, without any sharing restriction. False when it
// cannot be opened.
bool ReadWholeFile(const std::string& path, std::string* bytes);
// The same by a UTF-16 path, which names any file whatever the code page.
bool ReadWholeFile(const std::u16string& path, std::string* bytes);

// What a file-status query tells of a file, without opening it. Times are
// on the file clock (FileClockNow).
struct FileStamp {
  uint64_t size = 0;
  int64_t lastWrite = 0;
  // Windows: the creation time. POSIX: the status-change time and the inode,
  // which a rename-replace or any write changes.
  int64_t created = 0;
  uint64_t identity = 0;

  bool operator==(const FileStamp& o) const {
    return size == o.size && lastWrite == o.lastWrite && created == o.created &&
           identity == o.identity;
  }
};

// False when the file cannot be queried (missing, for one).
bool StampFile(const std::string& path, FileStamp* stamp);
bool StampFile(const std::u16string& path, FileStamp* stamp);

// The wall clock that file times are written in (Windows: FILETIME units).
int64_t FileClockNow();
#ifdef _WIN32
constexpr int64_t kFileClockTicksPerSecond = 10000000;
#else
constexpr int64_t kFileClockTicksPerSecond = 1000000000;
#endif

// The default missing-file notifier: a message box on Windows.
void ShowMissingFileMessage(const std::string& gbkMessage);
