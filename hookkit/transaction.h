#pragma once
// The transaction behind the kit's four calls, over an OsLayer so that it
// runs on Windows and, for tests, on Linux.

#include <atomic>
#include <cstdint>
#include <vector>

#include "hookkit/code_slots.h"
#include "hookkit/errors.h"
#include "hookkit/os_layer.h"
#include "hookkit/trampoline.h"

namespace hookkit {

constexpr Arch kNativeArch = sizeof(void*) == 8 ? Arch::X64 : Arch::X86;

// Follows entry stubs (jmp rel32, jmp rel8, jmp through a pointer) to the
// code they lead to.
uint64_t ResolveEntry(OsLayer& os, uint64_t entry, Arch arch);

// A transaction belongs to the thread that began it until its commit or
// abort; calls from other threads meanwhile fail with kWrongThread.
class Transaction {
 public:
  explicit Transaction(OsLayer& os) : os_(os), slots_(os, kNativeArch) {}
  Error Begin();
  Error UpdateThread(void* thread);
  Error Attach(void** savedEntry, void* hook);
  Error Commit();
  Error Abort();

 private:
  struct Pending {
    void** savedEntry = nullptr;
    uint64_t hook = 0;
    uint64_t newEntry = 0;      // what the saved entry holds after commit
    uint64_t target = 0;        // the function's code, after its entry stubs
    uint64_t writeAddress = 0;  // where the patch goes
    uint8_t patch[kJumpRel32Size + 2] = {};
    size_t patchSize = 0;
    bool hotPatch = false;      // patch = jump in the padding + EB F9 at target
    uint32_t oldProtection = 0;
    uint64_t slot = 0;          // our code: relay (x64), then trampoline
    uint64_t trampolineAddress = 0;
    Trampoline trampoline;
  };

  Error CheckOwner();
  Error Fail(Error error);
  Error Plan(void** savedEntry, uint64_t hook, Pending* pending);
  void WritePatch(const Pending& pending);
  void Undo();
  void Close();

  OsLayer& os_;
  CodeSlots slots_;
  std::atomic<uint64_t> owner_{0};  // thread id of the open transaction, 0 if none
  Error failure_;
  std::vector<Pending> pending_;
  std::vector<void*> threads_;
  std::vector<uint64_t> hooks_;  // of every commit so far
};

}  // namespace hookkit
