#include "hookkit/transaction.h"

#include <cstring>

namespace hookkit {
namespace {

constexpr size_t kRelaySize = 16;  // FF 25 00000000 + 8-byte address, padded
// How much of a function the look for jumps back into its first bytes reads.
// 99.87% of the 168,812 functions in Wine's 64-bit DLLs are no longer.
constexpr size_t kLookAhead = 8192;
constexpr int kMaxStubs = 8;

uint64_t Read(const uint8_t* p, size_t size) {
  uint64_t value = 0;
  std::memcpy(&value, p, size);  // little endian
  return value;
}

// Stores 2 bytes in one access; x86 keeps it whole unless it crosses a cache line.
void StoreTwoBytes(uint8_t* at, const uint8_t* bytes) {
  const uint16_t value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
#if defined(__i386__) || defined(__x86_64__)
  __asm__ __volatile__("movw %1, %0" : "=m"(*reinterpret_cast<uint16_t*>(at)) : "r"(value)
                       : "memory");
#else
  std::memcpy(at, &value, 2);
#endif
}

// Replaces `size` bytes at `at` in one store when they lie in one aligned
// 8-byte word; false otherwise.
bool StoreInOneWord(uint8_t* at, const uint8_t* bytes, size_t size) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(at);
  const uintptr_t word = address & ~uintptr_t{7};
  if (address + size > word + 8) return false;
  uint64_t* slot = reinterpret_cast<uint64_t*>(word);
  uint64_t value = __atomic_load_n(slot, __ATOMIC_SEQ_CST);
  std::memcpy(reinterpret_cast<uint8_t*>(&value) + (address - word), bytes, size);
  __atomic_store_n(slot, value, __ATOMIC_SEQ_CST);
  return true;
}

// Copies code from memory the caller found readable; it may belong to a
// mapping that AddressSanitizer keeps to itself, so the copy is not checked.
__attribute__((no_sanitize("address"))) void ReadCode(uint8_t* out, uint64_t address, size_t n) {
  const volatile uint8_t* from = reinterpret_cast<const volatile uint8_t*>(
      static_cast<uintptr_t>(address));
  for (size_t i = 0; i < n; ++i) out[i] = from[i];
}

}  // namespace

uint64_t ResolveEntry(OsLayer& os, uint64_t entry, Arch arch) {
  uint64_t address = entry;
  for (int i = 0; i < kMaxStubs; ++i) {
    uint8_t code[16];
    const size_t n = os.ReadableBytes(address, sizeof code);
    if (n < 2) break;
    std::memcpy(code, reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), n);
    const Instruction ins = DecodeInstruction(code, n, arch);
    if (ins.length == 0) break;
    if (ins.flow == Flow::Jump) {
      const uint64_t to = BranchTarget(code, ins, address, arch);
      // A short jump is a stub only when it leads back before itself, clear
      // of the bytes a patch there takes (another kit's hot patch: EB F9 to
      // a jump in the padding). Forward, it skips the function's own code,
      // such as a loop body, and the patch goes where it is.
      if (ins.relSize == 1 && to + kJumpRel32Size > address) break;
      address = to;
      continue;
    }
    // FF 25: jmp [abs32] (x86 import thunk) or jmp [rip+disp32] (x64)
    const size_t op = ins.opcodeOffset;
    if (ins.flow != Flow::IndirectJump || code[op] != 0xFF || code[op + 1] != 0x25) break;
    const uint64_t disp = Read(code + op + 2, 4);
    const uint64_t pointer = arch == Arch::X86
                                 ? disp
                                 : address + ins.length + static_cast<uint64_t>(
                                                              static_cast<int64_t>(
                                                                  static_cast<int32_t>(disp)));
    const size_t pointerSize = arch == Arch::X86 ? 4 : 8;
    if (os.ReadableBytes(pointer, pointerSize) != pointerSize) break;
    uint8_t value[8] = {};
    std::memcpy(value, reinterpret_cast<const void*>(static_cast<uintptr_t>(pointer)),
                pointerSize);
    const uint64_t next = Read(value, pointerSize);
    if (next == 0) break;
    address = next;
  }
  return address;
}

Error Transaction::Begin() {
  const uint64_t me = os_.CurrentThreadId();
  uint64_t owner = 0;
  if (!owner_.compare_exchange_strong(owner, me)) {
    return {owner == me ? kTransactionOpen : kWrongThread, 0};
  }
  failure_ = {};
  pending_.clear();
  threads_.clear();
  return {};
}

Error Transaction::CheckOwner() {
  const uint64_t owner = owner_.load();
  if (owner == 0) return {kNoTransaction, 0};
  if (owner != os_.CurrentThreadId()) return {kWrongThread, 0};
  return {};
}

Error Transaction::UpdateThread(void* thread) {
  if (const Error error = CheckOwner(); error.code != kOk) return error;
  if (failure_.code != kOk) return {kTransactionFailed, failure_.address};
  if (thread == nullptr) return Fail({kNullArgument, 0});
  if (!os_.IsCurrentThread(thread)) threads_.push_back(thread);
  return {};
}

Error Transaction::Attach(void** savedEntry, void* hook) {
  if (const Error error = CheckOwner(); error.code != kOk) return error;
  if (failure_.code != kOk) return {kTransactionFailed, failure_.address};
  if (savedEntry == nullptr || *savedEntry == nullptr || hook == nullptr) {
    return Fail({kNullArgument, 0});
  }
  Pending pending;
  const Error error = Plan(savedEntry, reinterpret_cast<uintptr_t>(hook), &pending);
  if (error.code != kOk) {
    if (pending.slot != 0) slots_.GiveBack(pending.slot);
    return Fail(error);
  }
  if (!os_.MakeWritable(pending.writeAddress, pending.patchSize, &pending.oldProtection)) {
    if (pending.slot != 0) slots_.GiveBack(pending.slot);
    return Fail({kProtectFailed, pending.writeAddress});
  }
  pending_.push_back(std::move(pending));
  return {};
}

Error Transaction::Plan(void** savedEntry, uint64_t hook, Pending* p) {
  const Arch arch = kNativeArch;
  p->savedEntry = savedEntry;
  p->hook = hook;
  p->target = ResolveEntry(os_, reinterpret_cast<uintptr_t>(*savedEntry), arch);
  for (const Pending& other : pending_) {
    if (other.target == p->target) return {kAlreadyAttached, p->target};
  }
  // A function that already leads into a hook of ours: attached before, or
  // another name of one attached (Wine's GetCharWidthA is GetCharWidth32A).
  // Patching on would rewrite the hook itself.
  for (uint64_t attached : hooks_) {
    if (attached == p->target) return {kAlreadyAttached, p->target};
  }
  std::vector<uint8_t> code(kLookAhead);
  const size_t available = os_.ReadableBytes(p->target, code.size());
  if (available < 2) return {kUnreadable, p->target};
  ReadCode(code.data(), p->target, available);

  // x86: mov edi,edi after five int3 is the prologue made for hot patching.
  // Only int3: no code runs on into it, while nops may be the live end of the
  // function before. On x64 mov edi,edi clears the top of rdi, so it is copied.
  bool hot = arch == Arch::X86 && code[0] == 0x8B && code[1] == 0xFF &&
             os_.ReadableBytes(p->target - kJumpRel32Size, kJumpRel32Size) == kJumpRel32Size;
  if (hot) {
    const uint8_t* before =
        reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(p->target - kJumpRel32Size));
    for (size_t i = 0; i < kJumpRel32Size; ++i) hot = hot && before[i] == 0xCC;
  }
  if (hot) {
    // E9 rel32 in the padding, then EB F9 (jmp -7) over mov edi,edi.
    p->hotPatch = true;
    p->writeAddress = p->target - kJumpRel32Size;
    if (!EncodeJumpRel32(p->writeAddress, hook, arch, p->patch)) return {kOutOfRange, p->target};
    p->patch[5] = 0xEB;
    p->patch[6] = 0xF9;
    p->patchSize = kJumpRel32Size + 2;
    p->newEntry = p->target + 2;  // mov edi,edi does nothing in 32-bit code: skip it
    return {};
  }

  p->slot = slots_.Take(p->target);
  if (p->slot == 0) return {kNoMemoryNearTarget, p->target};
  uint8_t slotCode[CodeSlots::kSlotSize];
  size_t used = 0;
  uint64_t jumpTo = hook;
  if (arch == Arch::X64) {
    // The function jumps to this relay near it, which jumps anywhere.
    const uint8_t relay[kRelaySize] = {0xFF, 0x25, 0, 0, 0, 0};  // FF 25 00000000: jmp [rip+0]
    std::memcpy(slotCode, relay, kRelaySize);
    std::memcpy(slotCode + 6, &hook, 8);                       // the hook's address
    jumpTo = p->slot;
    used = kRelaySize;
  }
  p->trampolineAddress = p->slot + used;

  Error error = BuildTrampoline(code.data(), available, p->target, p->trampolineAddress, arch,
                                kJumpRel32Size, &p->trampoline);
  if (error.code != kOk) return error;
  error = FindJumpIntoPatch(code.data(), available, p->target, p->trampoline.copiedLength,
                            kJumpRel32Size, arch);
  if (error.code != kOk) return error;
  p->writeAddress = p->target;
  // E9 rel32 at the function's entry: to the relay (x64) or the hook (x86)
  if (!EncodeJumpRel32(p->target, jumpTo, arch, p->patch)) return {kOutOfRange, p->target};
  p->patchSize = kJumpRel32Size;
  std::memcpy(slotCode + used, p->trampoline.code.data(), p->trampoline.code.size());
  if (!slots_.Write(p->slot, slotCode, used + p->trampoline.code.size())) {
    return {kProtectFailed, p->slot};
  }
  p->newEntry = p->trampolineAddress;
  return {};
}

Error Transaction::Commit() {
  if (const Error error = CheckOwner(); error.code != kOk) return error;
  if (failure_.code != kOk) {
    const Error failure = failure_;
    Close();
    return failure;
  }
  // Nothing below allocates: a suspended thread may hold the heap's lock.
  size_t suspended = 0;
  for (; suspended < threads_.size(); ++suspended) {
    if (!os_.SuspendThread(threads_[suspended])) break;
  }
  if (suspended < threads_.size()) {
    for (size_t i = 0; i < suspended; ++i) os_.ResumeThread(threads_[i]);
    Undo();
    Close();
    return {kThreadFailed, 0};
  }
  // Saved entries first: a hook entered as soon as its jump is written must
  // already find its trampoline.
  for (const Pending& p : pending_) {
    __atomic_store_n(p.savedEntry, reinterpret_cast<void*>(static_cast<uintptr_t>(p.newEntry)),
                     __ATOMIC_SEQ_CST);
  }
  for (const Pending& p : pending_) WritePatch(p);
  for (const Pending& p : pending_) hooks_.push_back(p.hook);
  for (void* thread : threads_) {
    uint64_t ip = 0;
    if (!os_.GetThreadIp(thread, &ip)) continue;
    for (const Pending& p : pending_) {
      if (p.hotPatch) continue;
      const uint64_t moved = MapIntoTrampoline(p.trampoline, p.target, p.trampolineAddress, ip);
      if (moved != 0) os_.SetThreadIp(thread, moved);
    }
  }
  for (size_t i = pending_.size(); i-- > 0;) {
    os_.RestoreProtection(pending_[i].writeAddress, pending_[i].patchSize,
                          pending_[i].oldProtection);
  }
  for (void* thread : threads_) os_.ResumeThread(thread);
  Close();
  return {};
}

Error Transaction::Abort() {
  if (const Error error = CheckOwner(); error.code != kOk) return error;
  Undo();
  Close();
  return {};
}

// Undoes what the attaches so far prepared.
void Transaction::Undo() {
  for (size_t i = pending_.size(); i-- > 0;) {
    os_.RestoreProtection(pending_[i].writeAddress, pending_[i].patchSize,
                          pending_[i].oldProtection);
    if (pending_[i].slot != 0) slots_.GiveBack(pending_[i].slot);
  }
  pending_.clear();
}

// The transaction stays open, and its own, so that its commit reports the failure.
Error Transaction::Fail(Error error) {
  Undo();
  failure_ = error;
  return error;
}

void Transaction::Close() {
  failure_ = {};
  pending_.clear();
  threads_.clear();
  owner_.store(0);
}

void Transaction::WritePatch(const Pending& p) {
  uint8_t* at = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(p.writeAddress));
  if (p.hotPatch) {
    // No thread runs the padding: write its jump first, then swap the
    // two-byte mov edi,edi for the short jump in one store.
    std::memcpy(at, p.patch, kJumpRel32Size);
    os_.FlushCode(p.writeAddress, kJumpRel32Size);
    if (!StoreInOneWord(at + kJumpRel32Size, p.patch + kJumpRel32Size, 2)) {
      StoreTwoBytes(at + kJumpRel32Size, p.patch + kJumpRel32Size);
    }
    os_.FlushCode(p.writeAddress, p.patchSize);
    return;
  }
  if (StoreInOneWord(at, p.patch, p.patchSize)) {
    os_.FlushCode(p.writeAddress, p.patchSize);
    return;
  }
  // Across a word boundary: park arriving threads on EB FE (jmp to itself),
  // fill in the rest, then replace EB FE by the jump's first two bytes.
  static const uint8_t kSpin[2] = {0xEB, 0xFE};
  StoreTwoBytes(at, kSpin);
  os_.FlushCode(p.writeAddress, 2);
  std::memcpy(at + 2, p.patch + 2, p.patchSize - 2);
  os_.FlushCode(p.writeAddress, p.patchSize);
  StoreTwoBytes(at, p.patch);
  os_.FlushCode(p.writeAddress, p.patchSize);
}

}  // namespace hookkit
