#include <windows.h>

#include <cstdio>

#include "encoding/code_pages.h"
#include "encoding/platform.h"

std::string ExecutablePath() {
  char buffer[1024] = {};
  const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  return std::string(buffer, n < sizeof buffer ? n : sizeof buffer - 1);
}

namespace {

// Raw bytes with our own line splitting: a Ctrl-Z in the file must not end
// it early. The system's own calls, not the C library's stream: a stream
// open costs several times the read of a small file. Shared for reading,
// writing and deleting, so an editor saving meanwhile is never refused.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool ReadOpenFile(HANDLE file, std::string* bytes) {
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes->clear();
  // No size query first to reserve room: hook.ini comes whole in one or two
  // chunks, and the query is one more system call.
  char chunk[65536];
  DWORD n = 0;
  // The loop reads whatever is there, also when the size changed meanwhile.
  while (ReadFile(file, chunk, sizeof chunk, &n, nullptr) && n > 0) bytes->append(chunk, n);
  CloseHandle(file);
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  return ReadOpenFile(CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr),
                      bytes);
}

bool ReadWholeFile(const std::u16string& path, std::string* bytes) {
  return ReadOpenFile(CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_READ,
                                  kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr),
                      bytes);
}

namespace {
int64_t Ticks(const FILETIME& t) {
  return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

void Stamp(const WIN32_FILE_ATTRIBUTE_DATA& info, FileStamp* stamp) {
  stamp->size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  stamp->lastWrite = Ticks(info.ftLastWriteTime);
  stamp->created = Ticks(info.ftCreationTime);
  stamp->identity = 0;
}

}  // namespace

bool StampFile(const std::string& path, FileStamp* stamp) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info)) return false;
  Stamp(info, stamp);
  return true;
}

bool StampFile(const std::u16string& path, FileStamp* stamp) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(path.c_str()),
                            GetFileExInfoStandard, &info)) {
    return false;
  }
  Stamp(info, stamp);
  return true;
}

int64_t FileClockNow() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return Ticks(now);
}

void ShowMissingFileMessage(const std::string& gbkMessage) {
  std::u16string text = GbkToWide(gbkMessage.data(), gbkMessage.size());
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.c_str()), nullptr, MB_OK);
}
