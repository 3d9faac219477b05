#pragma once
// Import-table hooks without Windows: the slots of a loaded module's import
// tables, which of them lead to a function, and their rewriting. Works on an
// image mapped in this process (of this process's architecture) through an
// OsLayer, so it is tested on Linux with images built in memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hookkit/errors.h"
#include "hookkit/hookkit.h"
#include "hookkit/os_layer.h"
#include "hookkit/x86_decoder.h"

namespace hookkit {

// One slot of an import address table: the module calls through it.
struct ImportSlot {
  uint64_t address = 0;   // of the slot itself
  std::string dll;        // as the import descriptor names it
  std::string function;   // empty when imported by ordinal
  // False while the loader has not filled the slot: it still holds what the
  // name table holds (the name's RVA, or the ordinal).
  bool bound = false;
  uint64_t value = 0;     // what the slot holds
};

// Every slot of the image mapped at `base`, descriptor by descriptor. Fails
// with kBadImage when the headers or the import directory are not those of a
// PE image of this architecture lying inside the image, kUnreadable when the
// image is not mapped whole.
Error ReadImportSlots(OsLayer& os, uint64_t base, std::vector<ImportSlot>* slots);

// The image's entry point (0 if it has none), or 0 for a bad image.
uint64_t ImageEntryPoint(OsLayer& os, uint64_t base);

// A DLL name against a pattern, both without case; a pattern ending in '*'
// matches every name that begins with the rest.
bool DllNameMatches(std::string_view name, std::string_view pattern);

// What to take: the function by its name in the DLLs that export it (while
// a slot is unbound), and the code it starts at (after jump stubs, as
// ResolveEntry finds it) for a bound slot.
struct ImportMatch {
  std::string function;
  std::vector<std::string> dlls;
  std::vector<uint64_t> targets;  // resolved
};

enum class SlotVerdict {
  Other,          // leads elsewhere: left alone
  Take,           // bound and leads to the function: to be rewritten
  AlreadyHooked,  // holds the hook
  Unbound,        // names the function, but the loader has yet to fill it
};
SlotVerdict JudgeSlot(OsLayer& os, const ImportSlot& slot, const ImportMatch& match,
                      uint64_t hook);

// Rewrites every slot of the image at `base` that JudgeSlot takes to hold
// `hook`, each in one store, the page made writable only meanwhile.
Error HookImportSlots(OsLayer& os, uint64_t base, const ImportMatch& match, uint64_t hook,
                      ImportSlotCount* count);

// A stub for an entry point that must first call `callee` (no arguments, a
// plain C function) and then go on into the function: it keeps the argument
// registers and the stack as they were, calls `callee`, then jumps through
// the pointer at `cell` (a saved entry). `stubAddress` is where it will run.
std::vector<uint8_t> BuildCallThenJumpStub(Arch arch, uint64_t stubAddress, uint64_t callee,
                                           uint64_t cell);

}  // namespace hookkit
