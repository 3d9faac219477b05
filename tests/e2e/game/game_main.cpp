// Entry of the stand-in game: starts the message-box watcher, records its own
// folder for the checker, then runs the script given on the command line.
//
//   game.exe SCRIPT_FILE [ARGS...]   one command per line; ARGS are ignored
//   game.exe -c "CMD ARGS"... commands given directly
//
// Script lines: tokens separated by blanks; "..." keeps blanks inside a token;
// \xHH in a token stands for the byte HH. Empty lines and lines starting with
// # are skipped. Exit codes: whatever the script ends with (0 by default),
// 90 unknown command, 91 usage error, 92 unreadable script.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "game.h"
#include "watcher.h"

namespace game {
namespace {

struct Entry {
  std::string usage;
  Command run;
};

std::map<std::string, Entry>& Table() {
  static std::map<std::string, Entry> table;
  return table;
}

std::mutex& OutputLock() {
  static std::mutex lock;
  return lock;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string DecodeEscapes(const std::string& token) {
  std::string out;
  for (size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '\\' && i + 4 <= token.size() && token[i + 1] == 'x' &&
        HexDigit(token[i + 2]) >= 0 && HexDigit(token[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(token[i + 2]) * 16 + HexDigit(token[i + 3]));
      i += 3;
    } else {
      out += token[i];
    }
  }
  return out;
}

std::vector<std::string> Tokenize(const std::string& line) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string token;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      if (line[i] == '"') {
        const size_t end = line.find('"', i + 1);
        const size_t stop = end == std::string::npos ? line.size() : end;
        token += line.substr(i + 1, stop - i - 1);
        i = end == std::string::npos ? line.size() : end + 1;
      } else {
        token += line[i++];
      }
    }
    tokens.push_back(DecodeEscapes(token));
  }
  return tokens;
}

// Runs one script line; returns -1 to go on, else the exit code to stop with.
int RunLine(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::vector<std::string> tokens = Tokenize(line);
  if (tokens.empty() || tokens[0][0] == '#') return -1;
  const auto found = Table().find(tokens[0]);
  if (found == Table().end()) {
    PrintF("unknown command: %s", tokens[0].c_str());
    return 90;
  }
  const Args args(tokens.begin() + 1, tokens.end());
  if (!found->second.run(args)) {
    PrintF("usage: %s", found->second.usage.c_str());
    return 91;
  }
  return -1;
}

// The checker expands {GAMEDIR} in expected output with this folder, which is
// where the library looks for hook.ini.
void RecordGameFolder() {
  wchar_t path[1024] = {};
  GetModuleFileNameW(nullptr, path, 1024);
  std::wstring folder(path);
  folder = folder.substr(0, folder.rfind(L'\\'));
  const std::string text = Utf8(folder);
  if (FILE* f = _wfopen((folder + L"\\game-dir.txt").c_str(), L"wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

}  // namespace

CommandRegistrar::CommandRegistrar(const char* name, const char* usage, Command run) {
  if (!Table().emplace(name, Entry{usage, run}).second) {
    std::fprintf(stderr, "game: command %s defined twice\n", name);
    std::abort();
  }
}

void Print(const std::string& line) {
  std::lock_guard<std::mutex> hold(OutputLock());
  // On a console (the DEBUG one, or one of the game's own) as characters.
  const HANDLE out = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
  if (out != INVALID_HANDLE_VALUE && GetFileType(out) == FILE_TYPE_CHAR) {
    std::fflush(stdout);
    const std::wstring wide = Wide(line + "\n");
    DWORD written = 0;
    if (WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void PrintF(const char* format, ...) {
  char buffer[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  Print(buffer);
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
  return out;
}

bool ReadFileBytes(const std::string& name, std::string* bytes) {
  FILE* f = _wfopen(Wide(name).c_str(), L"rb");
  if (!f) return false;
  bytes->clear();
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->append(chunk, n);
  std::fclose(f);
  return true;
}

void RunAndReport(const char* what, const std::string& commandLine, HANDLE input, HANDLE output) {
  std::wstring line = Wide(commandLine);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = input;
  si.hStdOutput = si.hStdError = output;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    PrintF("%s: cannot start (error %lu)", what, GetLastError());
    return;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  PrintF("%s: exit %lu", what, code);
}

bool ParseInt(const std::string& text, int64_t* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  *value = hex ? static_cast<int64_t>(std::strtoull(text.c_str() + 2, &end, 16))
               : std::strtoll(text.c_str(), &end, 10);
  return *end == '\0' && end != text.c_str() + (hex ? 2 : 0);
}

HWND& CurrentWindow() {
  static HWND window = nullptr;
  return window;
}

namespace {

// The slowness tests/limit.sh last wrote ("1.85"), read at most twice a
// second; a read that fails (the file being replaced) keeps the last one.
double Slowness() {
  static std::mutex lock;
  static ULONGLONG readAt = 0;
  static double slowness = 1;
  std::lock_guard<std::mutex> hold(lock);
  const ULONGLONG now = GetTickCount64();
  if (readAt != 0 && now - readAt < 500) return slowness;
  readAt = now;
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"TYPEFERRY_TEST_PACE", path, MAX_PATH);
  std::string text;
  int whole = 0, hundredths = 0;
  if (length > 0 && length < MAX_PATH && ReadFileBytes(Utf8(path), &text) &&
      std::sscanf(text.c_str(), "%d.%2d", &whole, &hundredths) >= 1 && whole >= 1) {
    slowness = whole + hundredths / 100.0;
  }
  return slowness;
}

}  // namespace

IdleClock::IdleClock() : last_(GetTickCount64()) {}

int64_t IdleClock::Milliseconds() {
  const ULONGLONG now = GetTickCount64();
  elapsed_ += static_cast<double>(now - last_) / Slowness();
  last_ = now;
  return static_cast<int64_t>(elapsed_);
}

void IdleSleep(int64_t milliseconds) {
  IdleClock clock;
  for (int64_t left = milliseconds; left > 0; left = milliseconds - clock.Milliseconds()) {
    Sleep(static_cast<DWORD>(left < 100 ? left : 100));
  }
}

bool WaitForObject(HANDLE object, int64_t milliseconds) {
  IdleClock clock;
  for (;;) {
    const DWORD result = WaitForSingleObject(object, 100);
    if (result == WAIT_OBJECT_0) return true;
    if (result == WAIT_FAILED || clock.Milliseconds() >= milliseconds) return false;
  }
}

}  // namespace game

int main(int argc, char** argv) {
  using namespace game;
  // Bytes reach the pipe as written, by the game and by the library alike:
  // a "\n" stays one byte, so expected output is compared exactly.
  _setmode(_fileno(stdout), _O_BINARY);
  StartMessageBoxWatcher();
  RecordGameFolder();

  std::vector<std::string> lines;
  if (argc >= 3 && std::strcmp(argv[1], "-c") == 0) {
    for (int i = 2; i < argc; ++i) {
      if (std::strcmp(argv[i], "-c") != 0) lines.push_back(argv[i]);
    }
  } else if (argc >= 2) {
    FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
      PrintF("cannot read script %s", argv[1]);
      return 92;
    }
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    std::fclose(f);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  } else {
    Print("usage: game SCRIPT_FILE | game -c COMMAND...");
    for (const auto& entry : Table()) Print("  " + entry.second.usage);
    return 91;
  }

  for (const std::string& line : lines) {
    const int code = RunLine(line);
    if (code >= 0) return code;
  }
  return 0;
}
