#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "tools/tool_io.h"
#include "tools/tool_text_win.h"

namespace toolio {

namespace {

bool WriteFileBytes(const std::wstring& path, const std::string& bytes, DWORD disposition) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    ok = WriteFile(f, bytes.data() + done, chunk, &written, nullptr) && written == chunk;
    done += written;
  }
  ok = ok && FlushFileBuffers(f);
  CloseHandle(f);
  if (!ok) DeleteFileW(path.c_str());
  return ok;
}

std::wstring Beside(const std::string& path) { return WideFromUtf8(path) + L".typeferry-new"; }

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

bool CreateNewFile(const std::string& path, const std::string& bytes) {
  return WriteFileBytes(WideFromUtf8(path), bytes, CREATE_NEW);
}

bool WriteBeside(const std::string& path, const std::string& bytes) {
  return WriteFileBytes(Beside(path), bytes, CREATE_ALWAYS);
}

// Fails while the game runs: the old file then stays as it was.
bool PutInPlace(const std::string& path) {
  if (MoveFileExW(Beside(path).c_str(), WideFromUtf8(path).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  DeleteFileW(Beside(path).c_str());
  return false;
}

void DropBeside(const std::string& path) { DeleteFileW(Beside(path).c_str()); }

bool ReplaceFileBytes(const std::string& path, const std::string& bytes) {
  return WriteBeside(path, bytes) && PutInPlace(path);
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::string& path) {
  return DeleteFileW(WideFromUtf8(path).c_str()) != 0;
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
