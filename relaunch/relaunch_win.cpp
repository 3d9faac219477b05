#include "relaunch/relaunch_win.h"

#include <string>

#include "relaunch/locale_record.h"
#include "core/log.h"

namespace {

// LeCreateProcess: stdcall, eleven arguments, 0 when the process was started.
// The zero arguments are pointer-sized so the 64-bit twin passes full slots.
using LeCreateProcessFunction = DWORD(WINAPI*)(void* localeRecord, const wchar_t* applicationPath,
                                               wchar_t* commandLine,
                                               const wchar_t* currentDirectory, UINT_PTR,
                                               STARTUPINFOW* startupInformation,
                                               PROCESS_INFORMATION* processInformation, UINT_PTR,
                                               UINT_PTR, UINT_PTR, UINT_PTR);

#if !defined(_WIN64)
static_assert(sizeof(STARTUPINFOW) == 68, "start-up block of the 32-bit loader call");
#endif

// The loader fills a 20-byte process block on 32-bit systems, four bytes more
// than PROCESS_INFORMATION; it gets room for that, and the caller a copy.
struct LoaderProcessBlock {
  PROCESS_INFORMATION information;
  BYTE spare[4];
};

// One value, restricted to `typeFlag` and read into a buffer of `capacity`
// bytes. A read that fails (missing, other type, too long) gives nullopt.
std::optional<RegistryValue> ReadValue(HKEY key, const wchar_t* name, DWORD typeFlag,
                                       DWORD capacity) {
  BYTE buffer[64] = {};
  DWORD type = 0;
  DWORD size = capacity;
  if (capacity > sizeof buffer ||
      RegGetValueW(key, nullptr, name, typeFlag, &type, buffer, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return RegistryValue{type, std::vector<uint8_t>(buffer, buffer + size)};
}

TimeZoneValues ReadTimeZone(const std::string& zoneKey) {
  const std::string path = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones\\" + zoneKey;
  TimeZoneValues zone;
  HKEY key = nullptr;
  if (RegOpenKeyA(HKEY_LOCAL_MACHINE, path.c_str(), &key) != ERROR_SUCCESS) return zone;
  zone.standardName = ReadValue(key, L"Std", RRF_RT_REG_SZ, loader_record::kNameBytes);
  zone.daylightName = ReadValue(key, L"Dlt", RRF_RT_REG_SZ, loader_record::kNameBytes);
  zone.information =
      ReadValue(key, L"TZI", RRF_RT_REG_BINARY, loader_record::kZoneInformationBytes);
  RegCloseKey(key);
  return zone;
}

}  // namespace

void SetJapaneseLocaleProfile() { ProcessLocaleProfile() = JapaneseLocaleProfile(); }

RelaunchResult RelaunchUnderLocale(PROCESS_INFORMATION* processInformation) {
  const LocaleProfile& profile = ProcessLocaleProfile();
  LogPrintf(" Attempting to relaunch with codepage %d.\n", profile.codePage);

  LoaderLocaleRecord record = BuildLoaderLocaleRecord(profile, ReadTimeZone(profile.timeZoneKey));

  wchar_t applicationPath[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, applicationPath, MAX_PATH);
  wchar_t* commandLine = GetCommandLineW();
  wchar_t currentDirectory[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, currentDirectory);
  // All zero, its size field too; the loader fills in what it needs.
  STARTUPINFOW startupInformation;
  ZeroMemory(&startupInformation, sizeof startupInformation);

  // Left loaded: the new process is the loader's from here on.
  HMODULE loader = LoadLibraryA("LoaderDll.dll");
  if (!loader) {
    LogPrintf(" Failed to load LoaderDll.dll\n");
    return RelaunchResult::LoaderMissing;
  }
  auto create =
      reinterpret_cast<LeCreateProcessFunction>(
      reinterpret_cast<void*>(GetProcAddress(loader, "LeCreateProcess")));
  if (!create) {
    LogPrintf(" Failed to find function LeCreateProcess\n");
    return RelaunchResult::FunctionMissing;
  }
  LoaderProcessBlock processBlock;
  ZeroMemory(&processBlock, sizeof processBlock);
  const DWORD result = create(record.data(), applicationPath, commandLine, currentDirectory, 0,
                              &startupInformation, &processBlock.information, 0, 0, 0, 0);
  if (processInformation) *processInformation = processBlock.information;
  return result == 0 ? RelaunchResult::Started : RelaunchResult::LoaderFailed;
}
