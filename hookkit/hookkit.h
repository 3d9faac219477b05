#pragma once
// Our function-interception kit: transactions that redirect a function to a
// hook and leave, in the saved entry, a trampoline to the unchanged function.
//
//   TransactionBegin();
//   UpdateThread(GetCurrentThread());
//   Attach(&TrueCreateFontA, reinterpret_cast<void*>(HookCreateFontA));
//   TransactionCommit();   // all attaches take effect, or none
//
// Each returns 0 on success, otherwise an ErrorCode (hookkit/errors.h);
// LastError() tells where the last failure happened. A transaction belongs
// to the thread that began it: other threads get kWrongThread until it ends.

#include <functional>
#include <string>
#include <vector>

#include "hookkit/errors.h"

namespace hookkit {

long TransactionBegin();
// Threads other than the caller are suspended during the commit, and moved
// to the trampoline if they stopped inside the bytes being replaced.
long UpdateThread(void* threadHandle);
// Everything that can fail happens here; nothing is written until commit.
long Attach(void** savedEntry, void* hook);
// Writes every recorded redirection, or none if an attach failed.
long TransactionCommit();
// Drops the open transaction without writing anything.
long TransactionAbort();

Error LastError();

// Import-table hooks. Where Attach catches every caller of a function, these
// catch only the calls that chosen modules make through their import tables:
// they rewrite the slots those modules call through and leave the function,
// and every other module's calls (the system DLLs' own), as they were. The
// caller chooses the modules with a filter:
//
//   TrueMultiByteToWideChar = nullptr;
//   HookImports({"MultiByteToWideChar", {"kernel32.dll", "kernelbase.dll",
//                "api-ms-win-core-string-*"}},
//               [](const std::wstring& path) { return path.find(L"\\game\\") != path.npos; },
//               reinterpret_cast<void**>(&TrueMultiByteToWideChar),
//               reinterpret_cast<void*>(HookMultiByteToWideChar));

// A function as modules import it: its name, and the DLLs that export it,
// compared without case; a name ending in '*' stands for every DLL whose name
// begins with the rest (the API sets).
struct ImportedFunction {
  std::string name;
  std::vector<std::string> dlls;
};

// Whether a module's import tables are to be hooked, by the module's full
// path as the loader gives it. Called under the loader lock.
using ModuleFilter = std::function<bool(const std::wstring& path)>;

// Sends to `hook` every call that the modules `wanted` takes make to
// `function` through their import tables: those loaded now and those loaded
// later (the loader's DLL notification); never the module that holds `hook`,
// so that module's own calls stay direct. Works however the caller came in
// (an import of the game, a thread of a launcher, LoadLibrary, a proxy DLL).
//   A bound slot is taken when it leads (through jump stubs) to the function
// as one of `dlls` exports it, whichever of them the module imports it from.
// A slot the loader has not filled yet holds its name's RVA, and the loader
// would overwrite anything written there: it is taken by the name it imports
// and written once the loader has filled it, at the next DLL load or, at the
// latest, when its module's entry point first runs (the entry is hooked with
// Attach to do that first; the module's own entry then runs unchanged).
//   `*savedEntry` receives the function itself (the first of `dlls` that
// exports it), for the hook to call. Returns 0, or kNotExported when none of
// `dlls` exports it. Modules whose headers cannot be read are left alone.
//   The same modules' lookups through GetProcAddress (hooked in their import
// tables alike) get `hook` when the system's answer is the function as one
// of `dlls` exports it: by name, by ordinal or through a forwarder; a
// module's own export of that name stays its own.
long HookImports(const ImportedFunction& function, const ModuleFilter& wanted, void** savedEntry,
                 void* hook);

struct ImportSlotCount {
  int hooked = 0;   // slots that now hold the hook (rewritten, or already so)
  int unbound = 0;  // slots that name the function and wait for the loader
};

// The same for one module, once and now: bound slots only, unbound ones are
// counted and left to the loader. For callers that choose the modules.
long HookModuleImports(void* module, const ImportedFunction& function, void* hook,
                       ImportSlotCount* count);

}  // namespace hookkit
