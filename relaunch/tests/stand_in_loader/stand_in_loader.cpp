// Stand-in for the outside locale loader. It starts nothing: LeCreateProcess
// appends what it was given to loader-call.txt beside this DLL and returns the
// number in loader-result.txt beside it (0 when that file is missing). Loading
// the DLL appends "loaded", so a case can tell it was never loaded. Built a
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
  const DWORD result = ChosenResult();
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
