// Stand-in for the outside locale loader. By default it starts nothing:
// LeCreateProcess appends what it was given to loader-call.txt beside this DLL
// and returns the number in loader-result.txt beside it (0 when that file is
// missing). With loader-start.txt beside it, it really starts the process
// (CreateProcessW of the given program, command line and folder, with this
// process's standard handles), waits for it to end and returns 0. It marks
// that process with the environment variable TYPEFERRY_STAND_IN_CHILD, and in
// a marked process it starts nothing and returns 1, so a relaunched game that
// asks again goes on in that process instead of starting another. Loading the
// DLL appends "loaded", so a case can tell it was never loaded. Built a
// second time without LeCreateProcess (LoaderDllWithoutFunction.dll) for the
// case of a loader that lacks the function.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

HMODULE self = nullptr;

std::wstring BesideSelf(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(self, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.rfind(L'\\') + 1) + name;
}

void Append(const std::string& text) {
  if (FILE* f = _wfopen(BesideSelf(L"loader-call.txt").c_str(), L"ab")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

}  // namespace

#ifndef STAND_IN_WITHOUT_FUNCTION
namespace {

std::string Utf8(const wchar_t* text) {
  if (!text) return "(null)";
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
  return out;
}

// Rows of 16 bytes: "OFFSET: HH HH ...".
std::string Hex(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::string out;
  char cell[16];
  for (size_t i = 0; i < size; ++i) {
    if (i % 16 == 0) {
      std::snprintf(cell, sizeof cell, "%s%03u:", i ? "\n" : "", static_cast<unsigned>(i));
      out += cell;
    }
    std::snprintf(cell, sizeof cell, " %02X", bytes[i]);
    out += cell;
  }
  return out + "\n";
}

bool AllZero(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i]) return false;
  }
  return true;
}

DWORD ChosenResult() {
  DWORD result = 0;
  if (FILE* f = _wfopen(BesideSelf(L"loader-result.txt").c_str(), L"rb")) {
    unsigned long value = 0;
    if (std::fscanf(f, "%lu", &value) == 1) result = value;
    std::fclose(f);
  }
  return result;
}

// What a window gets as its title when created with the name "probe" from
// inside the call: with the title hooks attached before the relaunch, the
// hook has already replaced it. Only when loader-probe.txt lies beside the
// stand-in, since the hook writes lines of its own.
bool ProbeAsked() {
  return GetFileAttributesW(BesideSelf(L"loader-probe.txt").c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ProbeWindowTitle() {
  HWND window = CreateWindowExW(0, L"STATIC", L"probe", 0, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  if (!window) return "(no window)";
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  DestroyWindow(window);
  return Utf8(title);
}

const wchar_t kChildMark[] = L"TYPEFERRY_STAND_IN_CHILD";

bool StartAsked() {
  return GetFileAttributesW(BesideSelf(L"loader-start.txt").c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool InStartedProcess() { return GetEnvironmentVariableW(kChildMark, nullptr, 0) != 0; }

// Starts the program as the real loader would (without its locale), waits
// for it so the case sees all of its output before this process ends, and
// says how it went.
std::string StartForReal(const wchar_t* applicationPath, const wchar_t* commandLine,
                         const wchar_t* currentDirectory, PROCESS_INFORMATION* processInformation,
                         DWORD* result) {
  if (InStartedProcess()) {
    *result = 1;
    return "start: not again, this process was started by the stand-in\n";
  }
  SetEnvironmentVariableW(kChildMark, L"1");
  std::wstring line = commandLine ? commandLine : L"";
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError}) {
    if (h && h != INVALID_HANDLE_VALUE) {
      SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
  }
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(applicationPath, &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                      currentDirectory, &si, &pi)) {
    *result = 2;
    return "start: CreateProcessW failed with error " + std::to_string(GetLastError()) + "\n";
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  if (processInformation) *processInformation = pi;
  *result = 0;
  return "start: started, the new process ended with exit code " + std::to_string(code) + "\n";
}

}  // namespace

extern "C" __declspec(dllexport) DWORD WINAPI LeCreateProcess(
    const void* localeRecord, const wchar_t* applicationPath, const wchar_t* commandLine,
    const wchar_t* currentDirectory, UINT_PTR fifth, const STARTUPINFOW* startupInformation,
    PROCESS_INFORMATION* processInformation, UINT_PTR eighth, UINT_PTR ninth, UINT_PTR tenth,
    UINT_PTR eleventh) {
  std::string log = "LeCreateProcess\n";
  log += "record:\n" + Hex(localeRecord, 392);
  log += "application: " + Utf8(applicationPath) + "\n";
  log += "command line: " + Utf8(commandLine) + "\n";
  log += "directory: " + Utf8(currentDirectory) + "\n";
  char line[160];
  std::snprintf(line, sizeof line, "zero arguments: %s\n",
                fifth == 0 && eighth == 0 && ninth == 0 && tenth == 0 && eleventh == 0 ? "yes" : "no");
  log += line;
  // STARTUPINFOW of this build's width: 68 bytes on x86, 104 on x64.
  log += std::string("start-up block: ") +
         (startupInformation && AllZero(startupInformation, sizeof(STARTUPINFOW)) ? "zero"
                                                                                  : "not zero") +
         "\n";
  if (ProbeAsked()) log += "probe window: " + ProbeWindowTitle() + "\n";
  log += std::string("process block: ") + (processInformation ? "given" : "null") + "\n";
  DWORD result = ChosenResult();
  if (StartAsked()) {
    // Written first: the new process appends its own call meanwhile.
    Append(log);
    log = StartForReal(applicationPath, commandLine, currentDirectory, processInformation, &result);
  }
  std::snprintf(line, sizeof line, "result: %lu\n", static_cast<unsigned long>(result));
  log += line;
  Append(log);
  return result;
}

#endif  // STAND_IN_WITHOUT_FUNCTION

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    self = instance;
    Append("loaded\n");
  }
  return TRUE;
}
