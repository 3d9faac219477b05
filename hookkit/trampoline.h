#pragma once
// Copies the first instructions of a function to another address so that
// they run there unchanged, then jumps back to the rest of the function.
// Works on byte buffers with the addresses they stand for, so it is tested
// without executing anything.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hookkit/errors.h"
#include "hookkit/x86_decoder.h"

namespace hookkit {

constexpr size_t kJumpRel32Size = 5;  // E9 rel32
constexpr size_t kMaxTrampolineSize = 48;

struct Trampoline {
  std::vector<uint8_t> code;  // relocated instructions, then E9 rel32 back
  size_t copiedLength = 0;    // bytes of the original function it replaces
  // Where each copied instruction starts: {offset in original, offset in trampoline}.
  std::vector<std::pair<uint8_t, uint8_t>> starts;
};

// `code` holds `available` bytes of the function at `codeAddress`; the
// result is meant to run at `trampolineAddress`. Takes whole instructions
// covering at least `minLength` bytes.
Error BuildTrampoline(const uint8_t* code, size_t available, uint64_t codeAddress,
                      uint64_t trampolineAddress, Arch arch, size_t minLength, Trampoline* out);

// Where an instruction start of the original maps to in the trampoline, for
// a thread stopped inside the copied bytes; 0 if `address` is no start.
uint64_t MapIntoTrampoline(const Trampoline& trampoline, uint64_t codeAddress,
                           uint64_t trampolineAddress, uint64_t address);

// The target of a relative branch, or 0 if the instruction has none.
uint64_t BranchTarget(const uint8_t* instruction, const Instruction& decoded, uint64_t address,
                      Arch arch);

// Looks through the function at `address` (`available` bytes of it, of which
// the first `copied` move to the trampoline) for a relative branch into the
// first `patched` bytes, other than to the entry itself. Reads on past int3
// until a return or jump beyond every forward branch seen so far: the end of
// the function's body.
Error FindJumpIntoPatch(const uint8_t* code, size_t available, uint64_t address, size_t copied,
                        size_t patched, Arch arch);

// E9 rel32 from `from` to `to`; false if x64 and out of range.
bool EncodeJumpRel32(uint64_t from, uint64_t to, Arch arch, uint8_t out[kJumpRel32Size]);

}  // namespace hookkit
