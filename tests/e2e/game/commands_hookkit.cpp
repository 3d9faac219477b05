// The interception kit on the system's own functions: `hookkit` attaches
// hooks to gdi32 and user32 entries in one transaction and reports whether
// calls enter the hooks and whether the saved entries still do the work.

#include <windows.h>

#include <atomic>
#include <string>

#include "game.h"
#include "hookkit/hookkit.h"

// A function the kit must refuse: it returns before five bytes are over.
extern "C" int KitTooShort();
// And one where a thread spins on its fourth byte: EB FE, a jump to itself.
extern "C" void KitSpin();
#ifdef _WIN64
#define KIT_SYMBOL(name) #name
#else
// On 32-bit Windows a C name carries a leading underscore, so the assembly labels must carry it
// too for the extern "C" declarations to bind to them.
#define KIT_SYMBOL(name) "_" #name
#endif
// In KitTooShort, the two-byte xor and the ret end at byte 3, inside the five bytes the kit needs.
// In KitSpin, three one-byte nops put the self-jump at offset 3, the address the spin check below
// waits for.
__asm__(".text\n.globl " KIT_SYMBOL(KitTooShort) "\n" KIT_SYMBOL(KitTooShort) ":\n"
        "  xor %eax, %eax\n  ret\n  int3\n  int3\n  int3\n"
        ".globl " KIT_SYMBOL(KitSpin) "\n" KIT_SYMBOL(KitSpin) ":\n"
        "  nop\n  nop\n  nop\n  .byte 0xEB, 0xFE\n  ret\n  int3\n");

namespace {

// Each hook bumps its counter before forwarding. The command reads these after each call to tell
// whether the hook was entered. They are atomic because the worker and the busy thread bump them
// too.
std::atomic<int> createFontA{0}, createFontIndirectW{0}, setWindowTextA{0}, createWindowExW{0},
    getObjectW{0}, createFontW{0};
// Per thread, so that another thread's font calls (Wine's CreateFontA goes
// through CreateFontIndirectW) cannot be taken for this thread's.
thread_local int indirectEntriesOnThisThread = 0;

// These start at the real entries. Attach receives their addresses through Saved, and the checks
// below treat them as leading to the original code after commit: calling them runs the real
// function without entering the hook.
decltype(&CreateFontA) KitTrueCreateFontA = CreateFontA;
decltype(&CreateFontW) KitTrueCreateFontW = CreateFontW;
decltype(&CreateFontIndirectW) KitTrueCreateFontIndirectW = CreateFontIndirectW;
decltype(&SetWindowTextA) KitTrueSetWindowTextA = SetWindowTextA;
decltype(&CreateWindowExW) KitTrueCreateWindowExW = CreateWindowExW;
decltype(&GetObjectW) KitTrueGetObjectW = GetObjectW;
int (*KitTrueTooShort)() = KitTooShort;
void (*KitTrueSpin)() = KitSpin;

// Each hook counts and then forwards the same arguments through its saved pointer, so the caller
// still gets the real result. Calling the plain name here would reach the hook again once it is
// attached.
HFONT WINAPI KitHookCreateFontA(int h, int w, int e, int o, int weight, DWORD i, DWORD u, DWORD s,
                                DWORD cs, DWORD op, DWORD cp, DWORD q, DWORD pf, LPCSTR face) {
  ++createFontA;
  return KitTrueCreateFontA(h, w, e, o, weight, i, u, s, cs, op, cp, q, pf, face);
}
HFONT WINAPI KitHookCreateFontW(int h, int w, int e, int o, int weight, DWORD i, DWORD u, DWORD s,
                                DWORD cs, DWORD op, DWORD cp, DWORD q, DWORD pf, LPCWSTR face) {
  ++createFontW;
  return KitTrueCreateFontW(h, w, e, o, weight, i, u, s, cs, op, cp, q, pf, face);
}
// The thread-local count is bumped too, so that Worker can tell its own entries from those of
// other threads.
HFONT WINAPI KitHookCreateFontIndirectW(const LOGFONTW* record) {
  ++createFontIndirectW;
  ++indirectEntriesOnThisThread;
  return KitTrueCreateFontIndirectW(record);
}
BOOL WINAPI KitHookSetWindowTextA(HWND window, LPCSTR text) {
  ++setWindowTextA;
  return KitTrueSetWindowTextA(window, text);
}
HWND WINAPI KitHookCreateWindowExW(DWORD ex, LPCWSTR cls, LPCWSTR name, DWORD style, int x, int y,
                                   int w, int h, HWND parent, HMENU menu, HINSTANCE inst,
                                   LPVOID param) {
  ++createWindowExW;
  return KitTrueCreateWindowExW(ex, cls, name, style, x, y, w, h, parent, menu, inst, param);
}
int WINAPI KitHookGetObjectW(HANDLE object, int size, LPVOID buffer) {
  ++getObjectW;
  return KitTrueGetObjectW(object, size, buffer);
}
// These two only give Attach a destination. The checks look at where threads and saved entries end
// up, not at what these bodies return.
int KitHookTooShort() { return 1; }
void KitHookSpin() {}

// This reads the record through the saved GetObjectW, so after GetObjectW is hooked the lookup
// adds nothing to getObjectW. The saved GetObjectW check relies on that. A null font, or a result
// shorter than the record, gives "(none)".
std::string Face(HFONT font) {
  LOGFONTW record = {};
  if (!font || KitTrueGetObjectW(font, sizeof record, &record) != sizeof record) return "(none)";
  return game::Utf8(record.lfFaceName);
}

// Zero means success. Any other code is printed with the kit's own text for its last error.
void Report(const char* what, long rc) {
  if (rc == 0) {
    game::PrintF("%s: ok", what);
  } else {
    game::PrintF("%s: error %ld (%s)", what, rc,
                 hookkit::FormatError(hookkit::LastError()).c_str());
  }
}

// Passes the address of a KitTrue pointer as void**, so that Attach can rewrite the pointer itself
// rather than a copy of it.
template <typename T>
void** Saved(T* entry) {
  return reinterpret_cast<void**>(entry);
}
template <typename T>
void* Hook(T hook) {
  return reinterpret_cast<void*>(hook);
}

// The zeroed record leaves everything but height and face at defaults. lstrcpynW stops at
// LF_FACESIZE, so a long face name is cut and still terminated. The call goes by name, so it
// enters the hook once that is attached.
HFONT IndirectW(const wchar_t* face, int height) {
  LOGFONTW record = {};
  record.lfHeight = height;
  lstrcpynW(record.lfFaceName, face, LF_FACESIZE);
  return CreateFontIndirectW(&record);
}

}  // namespace

// Shared with Worker. committed is atomic because the command sets it while Worker polls it. The
// other two fields are written by Worker and read only after the command has waited for the thread
// to end.
struct WorkerState {
  std::atomic<bool> committed{false};
  bool enteredHook = false;
  std::string trampolineFace;
};

// Started before the transaction; calls the hooked function once it is committed.
DWORD WINAPI Worker(LPVOID parameter) {
  auto* state = static_cast<WorkerState*>(parameter);
  // This thread exists before the transaction and is never named to UpdateThread. Its call
  // therefore shows whether a hook committed elsewhere reaches threads already running.
  game::WaitFor(20000, [&] { return state->committed.load(); }, 1);
  // A before-and-after difference of the thread-local count, so entries from the command's own
  // CreateFontA calls on the main thread cannot count here.
  const int entriesBefore = indirectEntriesOnThisThread;
  DeleteObject(IndirectW(L"Arial", 10));
  state->enteredHook = indirectEntriesOnThisThread > entriesBefore;
  LOGFONTW record = {};
  record.lfHeight = 12;
  lstrcpynW(record.lfFaceName, L"Courier New", LF_FACESIZE);
  // Calls the saved entry directly, so the face read back shows whether the trampoline still
  // builds the font it was asked for.
  HFONT font = KitTrueCreateFontIndirectW(&record);
  state->trampolineFace = Face(font);
  DeleteObject(font);
  return 0;
}

// font is set before the thread is created and never changed while it runs. stop and calls cross
// threads, hence atomic.
struct BusyState {
  std::atomic<bool> stop{false};
  std::atomic<int> calls{0};
  HFONT font = nullptr;
};

// Calls GetObjectW without pause, so that the commit suspends it anywhere.
DWORD WINAPI Busy(LPVOID parameter) {
  auto* state = static_cast<BusyState*>(parameter);
  LOGFONTW record = {};
  while (!state->stop) {
    // Only successful calls count, so 1000 of them means the loop is running through GetObjectW
    // steadily before the transaction starts.
    if (GetObjectW(state->font, sizeof record, &record) == sizeof record) ++state->calls;
  }
  return 0;
}

// KitSpin never returns, so this thread is ended by TerminateThread.
DWORD WINAPI Spin(LPVOID) {
  KitSpin();
  return 0;
}

// Meaningful only while the thread is suspended. CONTEXT_CONTROL is enough for the instruction
// pointer. The result is unchecked, so a failed call reads the zeroed context and returns 0.
uintptr_t ThreadIp(HANDLE thread) {
  CONTEXT context = {};
  context.ContextFlags = CONTEXT_CONTROL;
  GetThreadContext(thread, &context);
#ifdef _WIN64
  return context.Rip;
#else
  return context.Eip;
#endif
}

// If VirtualQuery fails, the zeroed record makes this return 0, which the comparison below reads
// as a change.
DWORD Protection(const void* address) {
  MEMORY_BASIC_INFORMATION info = {};
  VirtualQuery(address, &info, sizeof info);
  return info.Protect;
}

// Any write-permitting flag counts, copy-on-write included.
bool Writable(const void* address) {
  return (Protection(address) & (PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE |
                                 PAGE_EXECUTE_WRITECOPY)) != 0;
}

GAME_COMMAND(CmdHookkit, "hookkit", "hookkit  (attaches the kit to gdi32/user32 and reports)") {
  if (!args.empty()) return false;
  WorkerState state;
  // Started before TransactionBegin. It waits on state.committed, so its hooked call happens only
  // after commit.
  HANDLE worker = CreateThread(nullptr, 0, Worker, &state, 0, nullptr);

  // Taken before Attach, because commit rewrites KitTrueCreateFontA. This keeps the original
  // entry, whose page protection must read the same after the patch.
  const void* createFontAEntry = reinterpret_cast<const void*>(KitTrueCreateFontA);
  const DWORD protectionBefore = Protection(createFontAEntry);
  // Begin, name the current thread, attach all four, then commit: the hooks take effect together
  // at commit or not at all.
  Report("begin", hookkit::TransactionBegin());
  Report("update thread", hookkit::UpdateThread(GetCurrentThread()));
  Report("attach CreateFontA", hookkit::Attach(Saved(&KitTrueCreateFontA), Hook(KitHookCreateFontA)));
  Report("attach CreateFontIndirectW",
         hookkit::Attach(Saved(&KitTrueCreateFontIndirectW), Hook(KitHookCreateFontIndirectW)));
  Report("attach SetWindowTextA",
         hookkit::Attach(Saved(&KitTrueSetWindowTextA), Hook(KitHookSetWindowTextA)));
  Report("attach CreateWindowExW",
         hookkit::Attach(Saved(&KitTrueCreateWindowExW), Hook(KitHookCreateWindowExW)));
  Report("commit", hookkit::TransactionCommit());
  // Set only after commit, so the worker's first call meets the hooks in place.
  state.committed = true;
  game::PrintF("protection restored: %s",
               Protection(createFontAEntry) == protectionBefore ? "yes" : "no");
  // The saved entries lead to the trampolines, in the slots beside the relays (x64).
  const bool slotWritable =
      Writable(reinterpret_cast<const void*>(KitTrueCreateFontA)) ||
      Writable(reinterpret_cast<const void*>(KitTrueCreateFontIndirectW)) ||
      Writable(reinterpret_cast<const void*>(KitTrueSetWindowTextA)) ||
      Writable(reinterpret_cast<const void*>(KitTrueCreateWindowExW));
  game::PrintF("trampolines writable: %s", slotWritable ? "yes" : "no");

  // By name, so the count should read 1. The call through the saved pointer at the next step
  // should leave it at 1 and still give Courier New.
  HFONT font = CreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  game::PrintF("CreateFontA: hook entered %d, face %s", createFontA.load(), Face(font).c_str());
  DeleteObject(font);
  font = KitTrueCreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                            "Courier New");
  game::PrintF("saved CreateFontA: hook entered %d, face %s", createFontA.load(),
               Face(font).c_str());
  DeleteObject(font);

  // The worker's fields are read only after this wait, up to 30 seconds, for it to end.
  game::WaitForObject(worker, 30000);
  CloseHandle(worker);
  game::PrintF("thread started before: hook entered %s, saved entry face %s",
               state.enteredHook ? "yes" : "no", state.trampolineFace.c_str());

  // A STATIC window is enough to check both the CreateWindowExW hook and the title changes that
  // follow.
  HWND window = CreateWindowExW(0, L"STATIC", L"kit title", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
  game::PrintF("CreateWindowExW: hook entered %d, window %s", createWindowExW.load(),
               window ? "made" : "NULL");
  if (window) {
    // First by name (hooked), then through the saved entry. GetWindowTextW reads each title back
    // into a 64-character buffer, and the saved call should change the title without raising the
    // count.
    SetWindowTextA(window, "new title");
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    game::PrintF("SetWindowTextA: hook entered %d, title %s", setWindowTextA.load(),
                 game::Utf8(title).c_str());
    KitTrueSetWindowTextA(window, "saved title");
    GetWindowTextW(window, title, 64);
    game::PrintF("saved SetWindowTextA: hook entered %d, title %s", setWindowTextA.load(),
                 game::Utf8(title).c_str());
    DestroyWindow(window);
  }

  // A prologue with a RIP-relative operand on x64, while another thread,
  // named to the kit, runs through it.
  BusyState busy;
  // The font exists before the thread starts, so Busy never reads a null handle.
  busy.font = IndirectW(L"Tahoma", 14);
  // The command then waits for 1000 successful calls, so that the commit meets the thread inside
  // GetObjectW at some arbitrary point.
  HANDLE busyThread = CreateThread(nullptr, 0, Busy, &busy, 0, nullptr);
  while (busy.calls < 1000) Sleep(1);
  Report("begin", hookkit::TransactionBegin());
  Report("update thread", hookkit::UpdateThread(GetCurrentThread()));
  // The busy thread is named to the kit so that commit can suspend it and move it if it stands in
  // the replaced bytes.
  Report("update busy thread", hookkit::UpdateThread(busyThread));
  Report("attach GetObjectW", hookkit::Attach(Saved(&KitTrueGetObjectW), Hook(KitHookGetObjectW)));
  Report("commit", hookkit::TransactionCommit());
  // Waits up to 10 seconds for the busy thread to enter the hook 1000 times after commit.
  game::WaitFor(10000, [] { return getObjectW >= 1000; }, 1);
  busy.stop = true;
  game::WaitForObject(busyThread, 30000);
  CloseHandle(busyThread);
  DeleteObject(busy.font);
  game::PrintF("busy thread: enters the hook %s", getObjectW >= 1000 ? "yes" : "no");
  // Reset so that one call by name should read 1. The Face call after it goes through the saved
  // entry and should leave it at 1.
  getObjectW = 0;
  font = IndirectW(L"Tahoma", 14);
  LOGFONTW record = {};
  const int got = GetObjectW(font, sizeof record, &record);
  game::PrintF("GetObjectW: hook entered %d, size ok %s, face %s", getObjectW.load(),
               got == sizeof record ? "yes" : "no", game::Utf8(record.lfFaceName).c_str());
  game::PrintF("saved GetObjectW: face %s, hook entered %d", Face(font).c_str(), getObjectW.load());
  DeleteObject(font);

  // A thread stopped inside the bytes being replaced continues in the trampoline.
  HANDLE spinner = CreateThread(nullptr, 0, Spin, nullptr, 0, nullptr);
  // KitSpin plus 3 is its self-jump. The loop samples the thread's instruction pointer up to 10000
  // times, once per millisecond, until the thread is there. Once it is, the thread stays there.
  const uintptr_t spinAt = reinterpret_cast<uintptr_t>(KitSpin) + 3;
  for (int i = 0; i < 10000; ++i) {
    SuspendThread(spinner);
    const bool there = ThreadIp(spinner) == spinAt;
    ResumeThread(spinner);
    if (there) break;
    Sleep(1);
  }
  Report("begin", hookkit::TransactionBegin());
  Report("update spinning thread", hookkit::UpdateThread(spinner));
  Report("attach KitSpin", hookkit::Attach(Saved(&KitTrueSpin), Hook(KitHookSpin)));
  Report("commit", hookkit::TransactionCommit());
  // After commit the saved entry is the trampoline. A thread moved there keeps the same offset, so
  // its pointer should read the trampoline plus 3.
  SuspendThread(spinner);
  game::PrintF("spinning thread now at: %s",
               ThreadIp(spinner) == reinterpret_cast<uintptr_t>(KitTrueSpin) + 3
                   ? "the trampoline's copy of its jump"
                   : "somewhere else");
  TerminateThread(spinner, 0);
  CloseHandle(spinner);

  // One impossible attach: the transaction applies nothing.
  const auto savedCreateFontW = KitTrueCreateFontW;
  const auto savedTooShort = KitTrueTooShort;
  Report("begin", hookkit::TransactionBegin());
  Report("update thread", hookkit::UpdateThread(GetCurrentThread()));
  Report("attach CreateFontW", hookkit::Attach(Saved(&KitTrueCreateFontW), Hook(KitHookCreateFontW)));
  const long refused = hookkit::Attach(Saved(&KitTrueTooShort), Hook(KitHookTooShort));
  // The offset from KitTooShort shows where the kit found the function to end.
  game::PrintF("attach KitTooShort: error %ld (%s), at KitTooShort+%d", refused,
               hookkit::Describe(hookkit::LastError().code),
               static_cast<int>(hookkit::LastError().address -
                                reinterpret_cast<uintptr_t>(KitTooShort)));
  const long commit = hookkit::TransactionCommit();
  game::PrintF("commit: error %ld", commit);
  // The transaction was refused as a whole, so this call by name should leave the CreateFontW
  // count at 0.
  font = CreateFontW(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  game::PrintF("CreateFontW: hook entered %d, face %s, saved entries unchanged %s",
               createFontW.load(), Face(font).c_str(),
               KitTrueCreateFontW == savedCreateFontW && KitTrueTooShort == savedTooShort ? "yes" : "no");
  DeleteObject(font);
  return true;
}

// Import-table hooks: kit_imports.dll hooks MultiByteToWideChar in the game's
// import tables and counts the conversions that reach it; the game,
// a system DLL and DLLs loaded later from the game's folder or elsewhere
// convert, and each line says whether their call reached the hook.
namespace {

// The three entry points of kit_imports.dll, looked up by name. They are not checked for null
// before use.
struct ImportKit {
  long (*hookGameImports)();
  long (*countModuleSlots)(HMODULE, int*, int*);
  int (*conversions)();
};

// Runs `convert` and tells whether its conversions reached the hook.
template <typename Convert>
const char* Reached(const ImportKit& kit, Convert convert) {
  // The answer is "yes" only if the kit's conversion counter rose across `convert`.
  const int before = kit.conversions();
  convert();
  return kit.conversions() > before ? "yes" : "no";
}

// Calls through the game's own import of MultiByteToWideChar, converting two bytes with code page
// 932.
void ConvertHere() {
  wchar_t wide[8];
  MultiByteToWideChar(932, 0, "\x82\xA0", 2, wide, 8);
}

// gdi32 turns narrow text into UTF-16 through its own import of the function.
void MeasureShiftJis() {
  // Measuring narrow text with a SHIFTJIS_CHARSET font selected makes gdi32 convert it. The old
  // object is selected back before the font is deleted.
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size;
  GetTextExtentPoint32A(dc, "\x82\xA0", 2, &size);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
}

template <typename Function>
Function Exported(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Null when the module has no KitConvert export.
int (*ConverterOf(HMODULE module))() { return Exported<int (*)()>(module, "KitConvert"); }

// What the loader does with a DLL mapped without its imports: fills every
// slot of its import tables, then calls its entry point. (LoadLibrary leaves
// a DLL mapped with DONT_RESOLVE_DLL_REFERENCES as it is.)
void BindAndAttachLikeTheLoader(HMODULE module) {
  // Walks the import descriptors up to the one with a zero Name. Each listed DLL is loaded, and
  // every slot is resolved by ordinal or by name.
  auto* base = reinterpret_cast<BYTE*>(module);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       d->Name; ++d) {
    HMODULE dll = LoadLibraryA(reinterpret_cast<const char*>(base + d->Name));
    auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (int i = 0; names[i].u1.AddressOfData; ++i) {
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names[i].u1.AddressOfData);
      const char* name = IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal)
                             ? MAKEINTRESOURCEA(IMAGE_ORDINAL(names[i].u1.Ordinal))
                             : reinterpret_cast<const char*>(byName->Name);
      DWORD old = 0;
      // The slot is made writable for the single write, and its old protection is then restored.
      VirtualProtect(&slots[i], sizeof slots[i], PAGE_READWRITE, &old);
      slots[i].u1.Function = reinterpret_cast<ULONG_PTR>(GetProcAddress(dll, name));
      VirtualProtect(&slots[i], sizeof slots[i], old, &old);
    }
  }
  using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
  // The entry point is called last, as the loader would after binding, so that DllMain's
  // conversion goes through the freshly filled slots.
  reinterpret_cast<Entry>(base + nt->OptionalHeader.AddressOfEntryPoint)(module,
                                                                          DLL_PROCESS_ATTACH,
                                                                          nullptr);
}

}  // namespace

GAME_COMMAND(CmdImports, "imports", "imports  (import-table hooks of kit_imports.dll, reported)") {
  if (!args.empty()) return false;
  // Everything below needs the kit, so without it the command reports and stops.
  HMODULE library = LoadLibraryA("kit_imports.dll");
  if (!library) {
    game::Print("kit_imports.dll: not loaded");
    return true;
  }
  ImportKit kit{Exported<long (*)()>(library, "KitHookGameImports"),
                Exported<long (*)(HMODULE, int*, int*)>(library, "KitCountModuleSlots"),
                Exported<int (*)()>(library, "KitConversions")};
  // Runs once before hooking so that first-use setup does not show up in the later
  // before-and-after counts.
  MeasureShiftJis();  // the fonts are set up before anything is counted
  // Mapped without its imports: the loader has not filled its table yet.
  HMODULE early = LoadLibraryExA("kit_converter.dll", nullptr, DONT_RESOLVE_DLL_REFERENCES);
  // This module is mapped before the game's imports are hooked, so its unfilled slots can be
  // counted later.
  Report("hook the game's imports", kit.hookGameImports());
  game::PrintF("the game's own call reaches the hook: %s", Reached(kit, ConvertHere));
  game::PrintF("gdi32's own conversion reaches the hook: %s", Reached(kit, MeasureShiftJis));

  // Under another name it loads as a separate module from the one already mapped as `early`, so
  // its DllMain runs while the hook is in place.
  CopyFileA("kit_converter.dll", "kit_converter_later.dll", FALSE);
  HMODULE later = nullptr;
  game::PrintF("a DLL of the game's folder loaded later, its DllMain's call: %s",
               Reached(kit, [&] { later = LoadLibraryA("kit_converter_later.dll"); }));
  game::PrintF("  and its calls afterwards: %s", Reached(kit, [&] { ConverterOf(later)(); }));

  int hooked = 0, unbound = 0;
  // Counts early's slots that hold the hook and those still waiting to be filled.
  kit.countModuleSlots(early, &hooked, &unbound);
  game::PrintF("a DLL mapped, its table not filled, when the hook came: %d hooked, %d waiting",
               hooked, unbound);
  game::PrintF("  its table filled and its entry point called, its DllMain's call: %s",
               Reached(kit, [&] { BindAndAttachLikeTheLoader(early); }));
  game::PrintF("  and its calls afterwards: %s", Reached(kit, [&] { ConverterOf(early)(); }));

  // A failure because the folder already exists is ignored, and CopyFileA overwrites the copy.
  CreateDirectoryA("elsewhere", nullptr);
  CopyFileA("kit_converter.dll", "elsewhere\\kit_converter_elsewhere.dll", FALSE);
  HMODULE elsewhere = nullptr;
  game::PrintF("a DLL from another folder, its DllMain's call: %s",
               Reached(kit, [&] { elsewhere = LoadLibraryA("elsewhere\\kit_converter_elsewhere.dll"); }));
  game::PrintF("  and its calls afterwards: %s", Reached(kit, [&] { ConverterOf(elsewhere)(); }));

  // gdi32 does convert through its import table: hooked on purpose, it counts.
  kit.countModuleSlots(GetModuleHandleA("gdi32.dll"), &hooked, &unbound);
  game::PrintF("gdi32 hooked on purpose: %d slot, its conversion reaches the hook: %s", hooked,
               Reached(kit, MeasureShiftJis));
  return true;
}
