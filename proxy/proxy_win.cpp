#include "proxy/proxy_win.h"

#include <array>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "core/library_names.h"
#include "encoding/code_pages.h"
#include "proxy/export_table.h"
#include "proxy/proxy_binding.h"

namespace {

using Entry = void (*)();

// What ended the connection at attach; read by a call that cannot go on.
std::atomic<proxy::CallFailure> g_failure{proxy::CallFailure::NotConnected};
std::atomic<DWORD> g_loadError{0};

[[noreturn]] void FailCall(uint32_t stub);

// A slot's first value: a call through it shows the box and ends the game.
template <size_t I>
void Unconnected() {
  FailCall(I);
}

template <size_t... I>
constexpr std::array<Entry, sizeof...(I)> UnconnectedEntries(std::index_sequence<I...>) {
  return {{&Unconnected<I>...}};
}

}  // namespace

// One slot per stub, filled at attach. Constant-initialised, so a call that
// came before the attach would find its failure entry, never a null jump.
extern "C" {
std::array<Entry, proxy::kStubCount> tf_proxy_slots =
    UnconnectedEntries(std::make_index_sequence<proxy::kStubCount>());
}

// The stubs, 8 bytes apart: stub N is `jmp [tf_proxy_slots + N * pointer]`
// (FF 25, RIP-relative on x64, absolute on x86), then two int3. The proxies'
// .def files export them under the system DLL's names and ordinals.
#define TF_ASM_TEXT(value) #value
#define TF_ASM_NUMBER(value) TF_ASM_TEXT(value)
#if defined(__x86_64__)
#define TF_ASM_SYMBOL(name) #name
#define TF_ASM_STUB_JUMP "jmp *(tf_proxy_slots+8*\\n)(%rip)\n"
#else
#define TF_ASM_SYMBOL(name) "_" #name
#define TF_ASM_STUB_JUMP "jmp *_tf_proxy_slots+4*\\n\n"
#endif
extern "C" const unsigned char tf_proxy_stub_0[];
extern "C" const unsigned char tf_proxy_stubs_end[];
asm(".text\n"
    ".balign 16\n"
    ".macro tf_proxy_stub n\n"
    ".globl " TF_ASM_SYMBOL(tf_proxy_stub_) "\\n\n"
    TF_ASM_SYMBOL(tf_proxy_stub_) "\\n:\n"
    TF_ASM_STUB_JUMP
    ".balign 8, 0xCC\n"
    ".endm\n"
    ".altmacro\n"
    ".set tf_proxy_n, 0\n"
    ".rept " TF_ASM_NUMBER(TF_PROXY_STUB_COUNT) "\n"
    "tf_proxy_stub %tf_proxy_n\n"
    ".set tf_proxy_n, tf_proxy_n + 1\n"
    ".endr\n"
    ".noaltmacro\n"
    ".globl " TF_ASM_SYMBOL(tf_proxy_stubs_end) "\n"
    TF_ASM_SYMBOL(tf_proxy_stubs_end) ":\n");

namespace {

constexpr uintptr_t kStubSize = 8;
constexpr UINT kEntryPointNotFound = 0xC0000139;  // what the loader reports for a missing export

// The stub an export's address is, or -1.
int StubAt(uintptr_t address) {
  const auto first = reinterpret_cast<uintptr_t>(tf_proxy_stub_0);
  const auto end = reinterpret_cast<uintptr_t>(tf_proxy_stubs_end);
  if (address < first || address >= end || (address - first) % kStubSize != 0) return -1;
  return static_cast<int>((address - first) / kStubSize);
}

proxy::ExportTable LoadedExports(HMODULE module) {
  const auto* base = reinterpret_cast<const uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  return proxy::ReadExportTable(proxy::MappedImage(base, nt->OptionalHeader.SizeOfImage),
                                directory.VirtualAddress, directory.Size);
}

struct StubExport {
  int stub;
  proxy::Export entry;
};

std::vector<StubExport> StubExports(HMODULE self, const proxy::ExportTable& table) {
  std::vector<StubExport> found;
  const auto base = reinterpret_cast<uintptr_t>(self);
  for (const proxy::Export& e : table.exports) {
    const int stub = StubAt(base + e.rva);
    if (stub >= 0) found.push_back({stub, e});
  }
  return found;
}

// "C:\windows\system32\version.dll": the system folder of the process's
// architecture (a 32-bit game on 64-bit Windows is shown SysWOW64 there).
std::wstring SystemPathOf(const std::string& library) {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  const std::u16string name = CodePageToWide(library.data(), library.size(), kCodePageUtf8);
  return std::wstring(folder, length < MAX_PATH ? length : 0) + L"\\" +
         std::wstring(name.begin(), name.end());
}

std::string Utf8Of(const std::wstring& text) {
  return WideToUtf8(std::u16string(text.begin(), text.end()));
}

HMODULE OwnModule() {
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&tf_proxy_slots), &self);
  return self;
}

void FailCall(uint32_t stub) {
  // One box: any other thread that comes here waits for the end of the game.
  static std::atomic<bool> shown{false};
  if (shown.exchange(true)) {
    for (;;) Sleep(INFINITE);
  }
  HMODULE self = OwnModule();
  const proxy::ExportTable ours = LoadedExports(self);
  std::string function = "an export";
  for (const StubExport& e : StubExports(self, ours)) {
    if (e.stub == static_cast<int>(stub)) function = proxy::ExportLabel(e.entry);
  }
  const std::string text =
      proxy::CallFailureMessage(g_failure.load(), function, ours.library,
                                Utf8Of(SystemPathOf(ours.library)), g_loadError.load());
  const std::u16string wide = CodePageToWide(text.data(), text.size(), kCodePageUtf8);
  const std::string captionText = proxy::kCallFailureCaption;
  const std::u16string caption =
      CodePageToWide(captionText.data(), captionText.size(), kCodePageUtf8);
  MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(wide.c_str()),
              reinterpret_cast<LPCWSTR>(caption.c_str()), MB_OK | MB_ICONERROR | MB_TOPMOST);
  ExitProcess(kEntryPointNotFound);
}

}  // namespace

namespace proxy {

bool AttachesBeforeUser32(HMODULE self) {
  const std::string name = LoadedExports(self).library;
  if (name.empty()) return false;
  for (const wchar_t* system : {L"user32.dll", L"gdi32.dll"}) {
    const auto* base = reinterpret_cast<const uint8_t*>(GetModuleHandleW(system));
    if (!base) continue;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress) continue;
    for (const auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         d->Name; ++d) {
      if (SameDllName(reinterpret_cast<const char*>(base + d->Name), name)) return true;
    }
  }
  return false;
}

void ConnectProxyExports(HMODULE self) {
  const ExportTable ours = LoadedExports(self);
  const std::vector<StubExport> stubs = StubExports(self, ours);
  if (stubs.empty()) return;
  const std::wstring path = SystemPathOf(ours.library);
  // Its own imports are searched from the system folder first.
  HMODULE system = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!system) {
    g_loadError = GetLastError();
    g_failure = CallFailure::LibraryNotLoaded;
    return;
  }
  g_failure = CallFailure::FunctionMissing;
  const ExportTable theirs = LoadedExports(system);
  for (const StubExport& e : stubs) {
    const Binding binding = BindExport(e.entry, theirs);
    FARPROC function = nullptr;
    if (binding.kind == BindingKind::ByName) {
      function = GetProcAddress(system, binding.name.c_str());
    } else if (binding.kind == BindingKind::ByOrdinal) {
      function = GetProcAddress(system, MAKEINTRESOURCEA(binding.ordinal));
    }
    if (function) tf_proxy_slots[e.stub] = reinterpret_cast<Entry>(function);
  }
}

}  // namespace proxy
