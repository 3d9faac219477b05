// typeferry-launch.exe [--survey] [--dll PATH] [--cwd DIR] game.exe [game arguments...]
//
// Starts the game suspended, loads TYPEFERRY.dll into it with a remote
// LoadLibraryW thread, then lets it run, so the library is in place before
// any of the game's own code. No game file is changed. Waits for the game and
// exits with its exit code; on an error it exits with one of the codes below
// and leaves no game process behind.
//
// With --survey the library records the game's font requests, title calls and
// narrow text calls and changes nothing: before the library is loaded, the launcher creates the
// survey block named after the game's process id (survey/survey_record.h),
// which no process but one started this way ever has. When the game has
// ended, the launcher writes the record and a suggested hook.ini beside the
// game and prints a summary.

#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include <cstdio>
#include <string>

#include "core/library_names.h"
#include "settings/ini_settings.h"
#include "survey/survey_record.h"
#include "tools/language/user_language.h"
#include "tools/launcher/launch_plan.h"
#include "tools/launcher/survey_report.h"
#include "tools/tool_io.h"
#include "tools/tool_version.h"
#include "tools/tool_text_win.h"

namespace {

enum ExitCode {
  kUsage = 2,
  kBadFile = 3,         // game or library missing, not Windows, wrong architecture
  kRelaunchRefused = 4, // hook.ini would restart the game without the library
  kStartFailed = 5,     // the game could not be started or the library not loaded
  kSurveyFailed = 6,    // the game ran, but its survey could not be made or kept
};

// The language of every line, chosen once at the start.
Language g_language = Language::English;

std::string say(const char* english, const MessageArgs& args = {}) {
  return Say(g_language, english, args);
}

std::wstring W(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

int Fail(int code, const std::string& message) {
  toolio::WriteText(stderr, "typeferry-launch: " + message + "\n");
  return code;
}

// The system's own text of the last error, in the user's language.
std::string LastError() {
  const DWORD error = GetLastError();
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (!text) return say("error {code}", {{"code", error}});
  std::string message = Utf8(text);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return say("error {code}: {text}", {{"code", error}, {"text", message}});
}

std::wstring FullPath(const std::wstring& path) {
  wchar_t buffer[32768];
  const DWORD n = GetFullPathNameW(path.c_str(), 32768, buffer, nullptr);
  return n > 0 && n < 32768 ? std::wstring(buffer, n) : path;
}

std::wstring FolderOf(const std::wstring& path) {
  const size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring(L".") : path.substr(0, cut);
}

bool IsFile(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The file's leading bytes, enough for its headers.
bool ReadHead(const std::wstring& path, std::string* bytes, uint64_t* size) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER length = {};
  *size = GetFileSizeEx(f, &length) ? static_cast<uint64_t>(length.QuadPart) : UINT64_MAX;
  bytes->assign(4096, '\0');
  DWORD got = 0;
  const BOOL ok = ReadFile(f, &(*bytes)[0], 4096, &got, nullptr);
  CloseHandle(f);
  bytes->resize(ok ? got : 0);
  return ok;
}

bool ReadAll(const std::wstring& path, std::string* bytes) {
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return false;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->append(chunk, n);
  std::fclose(f);
  return true;
}

constexpr PeMachine kOwnMachine = sizeof(void*) == 8 ? PeMachine::X64 : PeMachine::X86;

std::string CheckPair(const std::wstring& game, const std::wstring& dll) {
  std::string head;
  uint64_t gameSize = 0, dllSize = 0;
  if (!ReadHead(game, &head, &gameSize)) {
    return say("cannot read {path} ({error})", {{"path", Utf8(game)}, {"error", LastError()}});
  }
  const PeImage g = ReadPeImage(head, gameSize);
  head.clear();
  if (!ReadHead(dll, &head, &dllSize)) {
    return say("cannot read {path} ({error})", {{"path", Utf8(dll)}, {"error", LastError()}});
  }
  return CheckGameAndLibrary(g, Utf8(game), ReadPeImage(head, dllSize), Utf8(dll), kOwnMachine,
                             g_language);
}

// Makes a standard handle inheritable so the game writes where we write.
HANDLE Inheritable(DWORD which) {
  HANDLE h = GetStdHandle(which);
  if (h && h != INVALID_HANDLE_VALUE) SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return h;
}

bool ModuleLoaded(DWORD pid, const std::wstring& dllPath) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
  if (snap == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Module32FirstW(snap, &entry); more && !found;
       more = Module32NextW(snap, &entry)) {
    found = lstrcmpiW(entry.szExePath, dllPath.c_str()) == 0;
  }
  CloseHandle(snap);
  return found;
}

// LoadLibraryW(dllPath) on a thread of the suspended game; "" on success.
std::string LoadInto(const PROCESS_INFORMATION& pi, const std::wstring& dllPath) {
  const SIZE_T size = (dllPath.size() + 1) * sizeof(wchar_t);
  void* remote = VirtualAllocEx(pi.hProcess, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!remote) return say("cannot reserve memory in the game ({error})", {{"error", LastError()}});
  std::string error;
  if (!WriteProcessMemory(pi.hProcess, remote, dllPath.c_str(), size, nullptr)) {
    error = say("cannot write into the game ({error})", {{"error", LastError()}});
  } else {
    // kernel32 sits at the same address in every process of one architecture.
    auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    HANDLE thread = CreateRemoteThread(pi.hProcess, nullptr, 0, loadLibrary, remote, 0, nullptr);
    if (!thread) {
      error =
          say("cannot start the loading thread in the game ({error})", {{"error", LastError()}});
    } else {
      DWORD module = 0;
      if (WaitForSingleObject(thread, 60000) != WAIT_OBJECT_0) {
        error = say("loading the library did not finish within 60 seconds");
      } else if (!GetExitCodeThread(thread, &module)) {
        error = say("cannot learn whether the library loaded ({error})", {{"error", LastError()}});
      } else if (module == 0 && !ModuleLoaded(pi.dwProcessId, dllPath)) {
        // 0 is also the low half of a 64-bit handle at a 4 GB boundary: hence the check.
        error = say(
            "the game could not load {dll} (its entry refused, or a library it needs is missing)",
            {{"dll", Utf8(dllPath)}});
      }
      CloseHandle(thread);
    }
  }
  VirtualFreeEx(pi.hProcess, remote, 0, MEM_RELEASE);
  return error;
}

// The survey block of one game process, made before the library is loaded.
struct SurveyBlock {
  HANDLE mapping = nullptr;
  void* view = nullptr;
  size_t size = 0;
};

std::string CreateSurveyBlock(DWORD processId, SurveyBlock* block) {
  const std::wstring name = W(SurveyBlockName(processId));
  block->size = SurveyBlockSize(kSurveyDefaultCapacity);
  block->mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                      static_cast<DWORD>(static_cast<uint64_t>(block->size) >> 32),
                                      static_cast<DWORD>(block->size), name.c_str());
  if (!block->mapping)
    return say("cannot make the survey's shared memory ({error})", {{"error", LastError()}});
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    // Someone else made it: what the game records there would not be ours to read.
    CloseHandle(block->mapping);
    block->mapping = nullptr;
    return say("the survey's shared memory {name} exists already", {{"name", Utf8(name)}});
  }
  block->view = MapViewOfFile(block->mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, block->size);
  if (!block->view)
    return say("cannot map the survey's shared memory ({error})", {{"error", LastError()}});
  InitSurveyBlock(block->view, kSurveyDefaultCapacity, processId);
  return std::string();
}

void CloseSurveyBlock(SurveyBlock* block) {
  if (block->view) UnmapViewOfFile(block->view);
  if (block->mapping) CloseHandle(block->mapping);
  *block = SurveyBlock();
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

// The record and the suggested hook.ini beside the game, then the summary.
// The game's exit code when both files were written.
int FinishSurvey(const SurveyBlock& block, const std::wstring& game, const std::wstring& dll,
                 DWORD exitCode) {
  const SurveyRecord record = ReadSurveyBlock(block.view, block.size);
  if (!record.started) {
    return Fail(kSurveyFailed, say("the game ran, but {dll} recorded nothing: it did not take up "
                                   "the survey (is it older than this launcher?)",
                                   {{"dll", Utf8(dll)}}));
  }
  const std::wstring folder = FolderOf(game);
  const std::string gameName = Utf8(game.substr(folder.size() + 1));
  SurveyPaths paths;
  paths.gameName = gameName;
  paths.recordPath = Utf8(folder) + "\\" + SurveyRecordName(gameName);
  paths.iniPath = Utf8(folder) + "\\" + SurveyIniName(gameName);
  const std::string ini = SuggestHookIni(record, gameName, g_language);
  std::string unwritten;
  const std::pair<std::string, std::string> files[] = {
      {paths.recordPath, FormatSurveyRecord(record, Utf8(game))}, {paths.iniPath, ini}};
  for (const auto& file : files) {
    if (!WriteWholeFile(WideFromUtf8(file.first), file.second)) {
      if (!unwritten.empty()) unwritten += ListSeparator(g_language);
      unwritten += say("{path} ({error})", {{"path", file.first}, {"error", LastError()}});
    }
  }
  toolio::WriteText(stdout, SurveySummary(record, paths, ini, g_language));
  if (!unwritten.empty())
    return Fail(kSurveyFailed, say("cannot write {files}", {{"files", unwritten}}));
  return static_cast<int>(exitCode);
}

}  // namespace

int main() {
  toolio::PrepareOutput();
  const wchar_t* raw = GetCommandLineW();
  const LaunchRequest request =
      ParseLaunchCommandLine(std::u16string(raw, raw + wcslen(raw)), UserLanguage());
  g_language = request.language;
  if (request.version) {
    toolio::WriteText(stdout, VersionLine("typeferry-launch"));
    return 0;
  }
  if (request.help) {
    toolio::WriteText(stdout, LaunchUsage(g_language));
    return 0;
  }
  if (!request.error.empty()) {
    toolio::WriteText(stderr, LaunchUsage(g_language));
    return Fail(kUsage, request.error);
  }

  const std::wstring game = FullPath(W(request.game));
  if (!IsFile(game)) return Fail(kBadFile, say("game not found: {path}", {{"path", Utf8(game)}}));
  const std::wstring gameFolder = FolderOf(game);

  std::wstring dll;
  if (!request.dll.empty()) {
    dll = FullPath(W(request.dll));
  } else {
    wchar_t self[32768];
    const DWORD n = GetModuleFileNameW(nullptr, self, 32768);
    const std::string ascii = kLibraryFileName;  // ASCII: widened byte by byte
    const std::wstring name = L"\\" + std::wstring(ascii.begin(), ascii.end());
    dll = gameFolder + name;
    if (!IsFile(dll) && n > 0) dll = FolderOf(std::wstring(self, n)) + name;
  }
  if (!IsFile(dll)) {
    return Fail(kBadFile,
                say("library not found: {path} (give it with --dll PATH)", {{"path", Utf8(dll)}}));
  }
  const std::string mismatch = CheckPair(game, dll);
  if (!mismatch.empty()) return Fail(kBadFile, mismatch);

  // The library reads hook.ini beside the game; so do we, with its reader.
  // A survey reads no hook.ini and never relaunches.
  if (!request.survey) {
    std::string settingsBytes;
    IniSettings settings;
    if (ReadAll(gameFolder + L"\\hook.ini", &settingsBytes)) settings.LoadFromText(settingsBytes);
    const std::string relaunch = RelaunchProblem(settings, GetACP(), g_language);
    if (!relaunch.empty()) return Fail(kRelaunchRefused, relaunch);
  }

  const std::wstring cwd = request.cwd.empty() ? gameFolder : FullPath(W(request.cwd));
  std::wstring commandLine = W(GameCommandLine(std::u16string(game.begin(), game.end()),
                                               request.gameTail));
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = Inheritable(STD_INPUT_HANDLE);
  si.hStdOutput = Inheritable(STD_OUTPUT_HANDLE);
  si.hStdError = Inheritable(STD_ERROR_HANDLE);
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(game.c_str(), &commandLine[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                      nullptr, cwd.c_str(), &si, &pi)) {
    return Fail(kStartFailed, say("cannot start {game} ({error})",
                                  {{"game", Utf8(game)}, {"error", LastError()}}));
  }

  SurveyBlock survey;
  std::string injectError = request.survey ? CreateSurveyBlock(pi.dwProcessId, &survey) : "";
  if (injectError.empty()) injectError = LoadInto(pi, dll);
  if (!injectError.empty() || ResumeThread(pi.hThread) == static_cast<DWORD>(-1)) {
    CloseSurveyBlock(&survey);
    const std::string why = injectError.empty()
                                ? say("cannot resume the game ({error})", {{"error", LastError()}})
                                : injectError;
    // Never leave a suspended game behind.
    TerminateProcess(pi.hProcess, kStartFailed);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return Fail(kStartFailed, say("{why}; the game was stopped", {{"why", why}}));
  }
  CloseHandle(pi.hThread);
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(pi.hProcess, &exitCode);
  CloseHandle(pi.hProcess);
  if (!request.survey) return static_cast<int>(exitCode);
  const int surveyExit = FinishSurvey(survey, game, dll, exitCode);
  CloseSurveyBlock(&survey);
  return surveyExit;
}
