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

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

#include "core/log.h"
#include "settings/ini_settings.h"
#include "survey/survey_record.h"
#include "tools/launcher/launch_plan.h"
#include "tools/launcher/survey_report.h"
#include "tools/tool_text_win.h"

namespace {

enum ExitCode {
  kUsage = 2,
  kBadFile = 3,         // game or library missing, not Windows, wrong architecture
  kRelaunchRefused = 4, // hook.ini would restart the game without the library
  kStartFailed = 5,     // the game could not be started or the library not loaded
  kSurveyFailed = 6,    // the game ran, but its survey could not be made or kept
};

const char kUsageText[] =
    "usage: typeferry-launch.exe [--survey] [--dll PATH] [--cwd DIR] game.exe "
    "[game arguments...]\n"
    "  Starts game.exe with TYPEFERRY.dll loaded before the game's own code runs.\n"
    "  --survey    changes nothing and reads no hook.ini: records the fonts, window\n"
    "              titles and narrow text the game asks for, and when it ends writes\n"
    "              game.survey.txt and a suggested hook.ini, game.survey.ini, beside it\n"
    "              and prints a summary\n"
    "  --dll PATH  the library (default: TYPEFERRY.dll in the game's folder, else beside\n"
    "              this launcher)\n"
    "  --cwd DIR   the game's working folder (default: the game's folder)\n"
    "  The game's arguments are passed on unchanged; the launcher waits for the game\n"
    "  and exits with its exit code. Errors: 2 usage, 3 missing or unsuitable file,\n"
    "  4 locale relaunch would lose the library, 5 start or injection failed,\n"
    "  6 survey not recorded or not written.\n";

std::wstring W(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

int Fail(int code, const std::string& message) {
  const std::string line = "typeferry-launch: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return code;
}

std::string LastError() {
  const DWORD error = GetLastError();
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = "error " + std::to_string(error);
  if (text) {
    std::string message = Utf8(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
      message.pop_back();
    }
    out += ": " + message;
    LocalFree(text);
  }
  return out;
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
bool ReadHead(const std::wstring& path, std::string* bytes) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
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
  if (!ReadHead(game, &head)) return "cannot read " + Utf8(game) + " (" + LastError() + ")";
  const PeImage g = ReadPeImage(head);
  head.clear();
  if (!ReadHead(dll, &head)) return "cannot read " + Utf8(dll) + " (" + LastError() + ")";
  const PeImage d = ReadPeImage(head);
  if (g.machine == PeMachine::NotWindows || g.isDll) {
    return Utf8(game) + " is not a Windows program";
  }
  if (d.machine == PeMachine::NotWindows || !d.isDll) {
    return Utf8(dll) + " is not a Windows library (DLL)";
  }
  if (g.machine != d.machine) {
    return Utf8(game) + " is a " + MachineBits(g.machine) + " program but " + Utf8(dll) +
           " is a " + MachineBits(d.machine) + " library: use the " + MachineBits(g.machine) +
           " TYPEFERRY.dll (" + (g.machine == PeMachine::X64 ? "dist/x64" : "dist/x86") + ")";
  }
  if (g.machine != kOwnMachine) {
    return Utf8(game) + " is a " + MachineBits(g.machine) + " program: start it with the " +
           MachineBits(g.machine) + " typeferry-launch.exe (" +
           (g.machine == PeMachine::X64 ? "dist/x64" : "dist/x86") + ")";
  }
  return std::string();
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
  if (!remote) return "cannot reserve memory in the game (" + LastError() + ")";
  std::string error;
  if (!WriteProcessMemory(pi.hProcess, remote, dllPath.c_str(), size, nullptr)) {
    error = "cannot write into the game (" + LastError() + ")";
  } else {
    // kernel32 sits at the same address in every process of one architecture.
    auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    HANDLE thread = CreateRemoteThread(pi.hProcess, nullptr, 0, loadLibrary, remote, 0, nullptr);
    if (!thread) {
      error = "cannot start the loading thread in the game (" + LastError() + ")";
    } else {
      DWORD module = 0;
      if (WaitForSingleObject(thread, 60000) != WAIT_OBJECT_0) {
        error = "loading the library did not finish within 60 seconds";
      } else if (!GetExitCodeThread(thread, &module)) {
        error = "cannot learn whether the library loaded (" + LastError() + ")";
      } else if (module == 0 && !ModuleLoaded(pi.dwProcessId, dllPath)) {
        // 0 is also the low half of a 64-bit handle at a 4 GB boundary: hence the check.
        error = "the game could not load " + Utf8(dllPath) +
                " (its entry refused, or a library it needs is missing)";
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
  if (!block->mapping) return "cannot make the survey's shared memory (" + LastError() + ")";
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    // Someone else made it: what the game records there would not be ours to read.
    CloseHandle(block->mapping);
    block->mapping = nullptr;
    return "the survey's shared memory " + Utf8(name) + " exists already";
  }
  block->view = MapViewOfFile(block->mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, block->size);
  if (!block->view) return "cannot map the survey's shared memory (" + LastError() + ")";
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
    return Fail(kSurveyFailed, "the game ran, but " + Utf8(dll) +
                                   " recorded nothing: it did not take up the survey (is it "
                                   "older than this launcher?)");
  }
  const std::wstring folder = FolderOf(game);
  const std::string gameName = Utf8(game.substr(folder.size() + 1));
  SurveyPaths paths;
  paths.gameName = gameName;
  paths.recordPath = Utf8(folder) + "\\" + SurveyRecordName(gameName);
  paths.iniPath = Utf8(folder) + "\\" + SurveyIniName(gameName);
  const std::string ini = SuggestHookIni(record, gameName);
  std::string unwritten;
  const std::pair<std::string, std::string> files[] = {
      {paths.recordPath, FormatSurveyRecord(record, Utf8(game))}, {paths.iniPath, ini}};
  for (const auto& file : files) {
    if (!WriteWholeFile(WideFromUtf8(file.first), file.second)) {
      unwritten += (unwritten.empty() ? "" : ", ") + file.first + " (" + LastError() + ")";
    }
  }
  WriteToStandardOutput(SurveySummary(record, paths, ini));
  if (!unwritten.empty()) return Fail(kSurveyFailed, "cannot write " + unwritten);
  return static_cast<int>(exitCode);
}

}  // namespace

int main() {
  // "\n" stays one byte: the lines read the same in a console, a pipe or a log.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const wchar_t* raw = GetCommandLineW();
  const LaunchRequest request =
      ParseLaunchCommandLine(std::u16string(raw, raw + wcslen(raw)));
  if (request.help) {
    std::fputs(kUsageText, stdout);
    return 0;
  }
  if (!request.error.empty()) {
    std::fputs(kUsageText, stderr);
    return Fail(kUsage, request.error);
  }

  const std::wstring game = FullPath(W(request.game));
  if (!IsFile(game)) return Fail(kBadFile, "game not found: " + Utf8(game));
  const std::wstring gameFolder = FolderOf(game);

  std::wstring dll;
  if (!request.dll.empty()) {
    dll = FullPath(W(request.dll));
  } else {
    wchar_t self[32768];
    const DWORD n = GetModuleFileNameW(nullptr, self, 32768);
    dll = gameFolder + L"\\TYPEFERRY.dll";
    if (!IsFile(dll) && n > 0) dll = FolderOf(std::wstring(self, n)) + L"\\TYPEFERRY.dll";
  }
  if (!IsFile(dll)) {
    return Fail(kBadFile, "library not found: " + Utf8(dll) + " (give it with --dll PATH)");
  }
  const std::string mismatch = CheckPair(game, dll);
  if (!mismatch.empty()) return Fail(kBadFile, mismatch);

  // The library reads hook.ini beside the game; so do we, with its reader.
  // A survey reads no hook.ini and never relaunches.
  if (!request.survey) {
    std::string settingsBytes;
    IniSettings settings;
    if (ReadAll(gameFolder + L"\\hook.ini", &settingsBytes)) settings.LoadFromText(settingsBytes);
    const std::string relaunch = RelaunchProblem(settings, GetACP());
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
    return Fail(kStartFailed, "cannot start " + Utf8(game) + " (" + LastError() + ")");
  }

  SurveyBlock survey;
  std::string injectError = request.survey ? CreateSurveyBlock(pi.dwProcessId, &survey) : "";
  if (injectError.empty()) injectError = LoadInto(pi, dll);
  if (!injectError.empty() || ResumeThread(pi.hThread) == static_cast<DWORD>(-1)) {
    CloseSurveyBlock(&survey);
    const std::string why = injectError.empty() ? "cannot resume the game (" + LastError() + ")"
                                                : injectError;
    // Never leave a suspended game behind.
    TerminateProcess(pi.hProcess, kStartFailed);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return Fail(kStartFailed, why + "; the game was stopped");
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
