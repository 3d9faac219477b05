#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "tools/tool_io.h"
#include "tools/tool_text_win.h"

namespace toolio {

namespace {

WriteResult Failure(WriteFailure failure, const std::string& text = "") {
  WriteResult result;
  result.failure = failure;
  result.systemText = text;
  return result;
}

// The system's own words for an error, without the line end it adds.
std::string SystemText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = n && text ? std::wstring(text, n) : L"error " + std::to_wstring(error);
  if (text) LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ' ||
                           wide.back() == L'.')) {
    wide.pop_back();
  }
  return Utf8(wide);
}

WriteResult FromError(DWORD error) {
  if (error == ERROR_PATH_NOT_FOUND) return Failure(WriteFailure::NoFolder);
  return Failure(WriteFailure::System, SystemText(error));
}

// The file a path stands for: a symbolic link's target, so that a link is
// written through and stays a link.
std::wstring Target(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return wide;
  }
  HANDLE f = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (f == INVALID_HANDLE_VALUE) return wide;
  std::wstring final(32768, L'\0');
  const DWORD n = GetFinalPathNameByHandleW(f, &final[0], static_cast<DWORD>(final.size()), 0);
  CloseHandle(f);
  if (n == 0 || n >= final.size()) return wide;
  final.resize(n);
  return final;
}

std::wstring Beside(const std::string& path) {
  return Target(path) + L".typeferry-new-" + std::to_wstring(GetCurrentProcessId());
}

// What a replaced file keeps of its attributes; read-only is refused before.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

WriteResult WriteFileBytes(const std::wstring& path, const std::string& bytes, DWORD disposition) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return FromError(GetLastError());
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    ok = WriteFile(f, bytes.data() + done, chunk, &written, nullptr) && written == chunk;
    done += written;
  }
  ok = ok && FlushFileBuffers(f);
  const DWORD error = ok ? 0 : GetLastError();
  CloseHandle(f);
  if (ok) return WriteResult();
  DeleteFileW(path.c_str());
  return FromError(error ? error : ERROR_DISK_FULL);
}

}  // namespace

// The arguments as the user typed them, whatever the ANSI code page.
std::vector<std::string> CommandArguments(int, char**) { return CommandLineArguments(); }

FileRead ReadWholeFile(const std::string& path, std::string* bytes) {
  const std::wstring wide = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileRead::Missing
                                                                          : FileRead::Failed;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileRead::Failed;
  FILE* f = _wfopen(wide.c_str(), L"rb");
  if (!f) return FileRead::Failed;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->append(chunk, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok ? FileRead::Ok : FileRead::Failed;
}

bool SameFile(const std::string& a, const std::string& b) {
  auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
    HANDLE f = CreateFileW(WideFromUtf8(path).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(f, info) != 0;
    CloseHandle(f);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION first, second;
  return identity(a, &first) && identity(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

WriteResult CheckReplaceable(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Target(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? WriteResult() : FromError(error);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Failure(WriteFailure::Folder);
  if (attributes & FILE_ATTRIBUTE_READONLY) return Failure(WriteFailure::ReadOnly);
  return WriteResult();
}

std::string BesideName(const std::string& path) { return Utf8(Beside(path)); }

WriteResult CreateNewFile(const std::string& path, const std::string& bytes) {
  const std::wstring temp = Beside(path);
  const WriteResult written = WriteFileBytes(temp, bytes, CREATE_ALWAYS);
  if (!written) return written;
  // Without MOVEFILE_REPLACE_EXISTING the name is taken only if it is free.
  if (MoveFileExW(temp.c_str(), WideFromUtf8(path).c_str(), MOVEFILE_WRITE_THROUGH)) {
    return WriteResult();
  }
  const DWORD error = GetLastError();
  DeleteFileW(temp.c_str());
  return FromError(error);
}

WriteResult WriteBeside(const std::string& path, const std::string& bytes) {
  const WriteResult replaceable = CheckReplaceable(path);
  if (!replaceable) return replaceable;
  const WriteResult written = WriteFileBytes(Beside(path), bytes, CREATE_ALWAYS);
  if (!written) return written;
  const DWORD old = GetFileAttributesW(Target(path).c_str());
  if (old != INVALID_FILE_ATTRIBUTES && (old & kKeptAttributes)) {
    SetFileAttributesW(Beside(path).c_str(), old & kKeptAttributes);
  }
  return written;
}

// Fails while the game runs: the old file then stays as it was.
WriteResult PutInPlace(const std::string& path) {
  if (MoveFileExW(Beside(path).c_str(), Target(path).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return WriteResult();
  }
  const DWORD error = GetLastError();
  DeleteFileW(Beside(path).c_str());
  return FromError(error);
}

void DropBeside(const std::string& path) { DeleteFileW(Beside(path).c_str()); }

WriteResult ReplaceFileBytes(const std::string& path, const std::string& bytes) {
  const WriteResult written = WriteBeside(path, bytes);
  return written ? PutInPlace(path) : written;
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::string& path) {
  return DeleteFileW(WideFromUtf8(path).c_str()) != 0;
}

std::string ExclusiveLock::LockName(const std::string& path) {
  return Utf8(Target(path)) + ".typeferry-lock";
}

ExclusiveLock::Outcome ExclusiveLock::Take(const std::string& path, int waitSeconds,
                                           WriteResult* failure) {
  HANDLE f = CreateFileW(WideFromUtf8(LockName(path)).c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) {
    *failure = FromError(GetLastError());
    return Outcome::Failed;
  }
  const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(waitSeconds) * 1000;
  for (;;) {
    OVERLAPPED at = {};
    if (LockFileEx(f, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) break;
    const DWORD error = GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
      *failure = FromError(error);
      CloseHandle(f);
      return Outcome::Failed;
    }
    if (GetTickCount64() >= until) {
      CloseHandle(f);
      return Outcome::TimedOut;
    }
    Sleep(50);
  }
  handle_ = reinterpret_cast<intptr_t>(f);
  return Outcome::Locked;
}

ExclusiveLock::~ExclusiveLock() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::string OwnFolder() {
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
  path.resize(n);
  return Utf8(path.substr(0, path.find_last_of(L"\\/")));
}

// UTF-8 lines ending in "\n" alone, as the other tools write them. The
// console's code page stays as the user set it: WriteText gives a console
// UTF-16, and the console is shared with whatever runs after the tool.
void PrepareOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

// A console is given UTF-16, which it shows as the characters they are in
// any code page; a pipe or a file gets the UTF-8 bytes. A console is told
// by its file type: GetConsoleMode needs read access, which a console
// handle opened for writing alone (a "CONOUT$" stream reopened by the C
// library, handed on to the tool) lacks. A character device that refuses
// UTF-16 (NUL) gets the bytes.
void WriteText(FILE* stream, const std::string& text) {
  std::fflush(stream);
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR) {
    const std::wstring wide = WideFromUtf8(text);
    DWORD written = 0;
    if (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
      return;
    }
  }
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace toolio
