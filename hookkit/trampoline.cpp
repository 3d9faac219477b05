#include "hookkit/trampoline.h"

#include <algorithm>
#include <cstring>

namespace hookkit {
namespace {

int64_t ReadSigned(const uint8_t* p, size_t size) {
  switch (size) {
    case 1: return static_cast<int8_t>(p[0]);
    case 2: { int16_t v; std::memcpy(&v, p, 2); return v; }
    default: { int32_t v; std::memcpy(&v, p, 4); return v; }
  }
}

void WriteInt32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }

// In 32-bit code addresses wrap at 4 GiB, so every rel32 reaches everything.
uint64_t Wrap(uint64_t address, Arch arch) {
  return arch == Arch::X86 ? (address & 0xFFFFFFFFu) : address;
}

// The rel32 that leads from the end of an instruction at `next` to `to`.
bool Rel32(uint64_t next, uint64_t to, Arch arch, int32_t* rel) {
  if (arch == Arch::X86) {
    *rel = static_cast<int32_t>(static_cast<uint32_t>(to - next));
    return true;
  }
  const int64_t distance = static_cast<int64_t>(to - next);
  if (distance < INT32_MIN || distance > INT32_MAX) return false;
  *rel = static_cast<int32_t>(distance);
  return true;
}

bool EndsFlow(Flow flow) {
  return flow == Flow::Jump || flow == Flow::Return || flow == Flow::IndirectJump;
}

// A copied call would push the trampoline's address, and its callee may read
// it (a get-pc thunk) or, when the commit caught a thread inside it, return
// there into the overwritten bytes. So the copy pushes the original return
// address and jumps: the callee returns straight to the function.
//   x86: push imm32; jmp rel32
//   x64: push imm32 (low half, sign-extended); mov dword [rsp+4], imm32 (high half); jmp rel32
size_t EmulatedCallSize(Arch arch) { return arch == Arch::X86 ? 10 : 18; }

bool EncodeEmulatedCall(uint64_t at, uint64_t returnAddress, uint64_t callee, Arch arch,
                        uint8_t* out) {
  size_t n = 0;
  out[n++] = 0x68;
  WriteInt32(out + n, static_cast<int32_t>(static_cast<uint32_t>(returnAddress)));
  n += 4;
  if (arch == Arch::X64) {
    const uint8_t movHigh[4] = {0xC7, 0x44, 0x24, 0x04};
    std::memcpy(out + n, movHigh, 4);
    WriteInt32(out + n + 4, static_cast<int32_t>(static_cast<uint32_t>(returnAddress >> 32)));
    n += 8;
  }
  int32_t rel = 0;
  if (!Rel32(Wrap(at + n + kJumpRel32Size, arch), callee, arch, &rel)) return false;
  out[n] = 0xE9;
  WriteInt32(out + n + 1, rel);
  return true;
}

struct Copied {
  size_t offset;  // in the original
  Instruction decoded;
  size_t newOffset = 0;
  size_t newLength = 0;
};

}  // namespace

uint64_t BranchTarget(const uint8_t* instruction, const Instruction& decoded, uint64_t address,
                      Arch arch) {
  if (decoded.relSize == 0) return 0;
  const int64_t rel = ReadSigned(instruction + decoded.relOffset, decoded.relSize);
  return Wrap(address + decoded.length + static_cast<uint64_t>(rel), arch);
}

bool EncodeJumpRel32(uint64_t from, uint64_t to, Arch arch, uint8_t out[kJumpRel32Size]) {
  int32_t rel = 0;
  if (!Rel32(Wrap(from + kJumpRel32Size, arch), to, arch, &rel)) return false;
  out[0] = 0xE9;
  WriteInt32(out + 1, rel);
  return true;
}

Error BuildTrampoline(const uint8_t* code, size_t available, uint64_t codeAddress,
                      uint64_t trampolineAddress, Arch arch, size_t minLength, Trampoline* out) {
  *out = Trampoline{};
  std::vector<Copied> items;
  size_t pos = 0;
  while (pos < minLength) {
    const uint64_t address = Wrap(codeAddress + pos, arch);
    const Instruction ins = DecodeInstruction(code + pos, available - pos, arch);
    if (ins.length == 0) return {kUnknownInstruction, address};
    if (ins.flow == Flow::Breakpoint) return {kFunctionTooShort, address};
    if (ins.flow == Flow::LoopJump || ins.relSize == 2) return {kCannotRelocate, address};
    // 66 before a short branch cuts its target to 16 bits, and before the
    // long form it was given, to a 16-bit operand.
    if (ins.relSize == 1 && std::memchr(code + pos, 0x66, ins.opcodeOffset) != nullptr) {
      return {kCannotRelocate, address};
    }
    if (ins.flow == Flow::Call || ins.flow == Flow::IndirectCall) {
      // A thread inside the callee during the commit would come back into the jump.
      if (pos + ins.length < minLength) return {kCallInPatch, address};
      // Only E8 is rebuilt so that the callee sees its true return address.
      if (ins.flow == Flow::IndirectCall) return {kCannotRelocate, address};
    }
    items.push_back({pos, ins});
    pos += ins.length;
    if (EndsFlow(ins.flow) && pos < minLength) return {kFunctionTooShort, address};
  }
  const size_t copied = pos;

  // Layout: short branches grow to their rel32 forms.
  size_t size = 0;
  for (Copied& item : items) {
    item.newOffset = size;
    const Instruction& ins = item.decoded;
    item.newLength = ins.length;
    if (ins.flow == Flow::Call) {
      item.newLength = EmulatedCallSize(arch);
    } else if (ins.relSize == 1) {
      item.newLength = ins.opcodeOffset + (ins.flow == Flow::CondJump ? 6u : 5u);
    }
    size += item.newLength;
  }
  // The callee of a last call returns to the original code by itself.
  const Flow last = items.back().decoded.flow;
  const bool jumpBack = !EndsFlow(last) && last != Flow::Call;
  if (jumpBack) size += kJumpRel32Size;
  if (size > kMaxTrampolineSize) return {kCannotRelocate, codeAddress};

  std::vector<uint8_t> result(size);
  for (const Copied& item : items) {
    const Instruction& ins = item.decoded;
    const uint8_t* src = code + item.offset;
    uint8_t* dst = result.data() + item.newOffset;
    const uint64_t address = Wrap(codeAddress + item.offset, arch);
    const uint64_t newAddress = Wrap(trampolineAddress + item.newOffset, arch);
    const uint64_t newNext = Wrap(newAddress + item.newLength, arch);
    if (ins.relSize != 0) {
      uint64_t target = BranchTarget(src, ins, address, arch);
      if (target >= codeAddress && target < codeAddress + copied) {
        // A branch to another copied instruction goes to its copy.
        target = 0;
        for (const Copied& other : items) {
          if (codeAddress + other.offset == BranchTarget(src, ins, address, arch)) {
            target = Wrap(trampolineAddress + other.newOffset, arch);
          }
        }
        if (target == 0) return {kJumpIntoPatch, address};
      }
      if (ins.flow == Flow::Call) {
        const uint64_t returnAddress = Wrap(address + ins.length, arch);
        if (!EncodeEmulatedCall(newAddress, returnAddress, target, arch, dst)) {
          return {kOutOfRange, address};
        }
        continue;
      }
      int32_t rel = 0;
      if (!Rel32(newNext, target, arch, &rel)) return {kOutOfRange, address};
      std::memcpy(dst, src, ins.opcodeOffset);  // prefixes (branch hints) as they were
      uint8_t* op = dst + ins.opcodeOffset;
      if (ins.relSize == 1 && ins.flow == Flow::CondJump) {
        op[0] = 0x0F;  // 0F 8x rel32: the long form of 7x rel8
        op[1] = static_cast<uint8_t>(0x80 | ins.conditionCode);
        WriteInt32(op + 2, rel);
      } else if (ins.relSize == 1) {
        op[0] = 0xE9;  // E9 rel32: the long form of EB rel8
        WriteInt32(op + 1, rel);
      } else {
        std::memcpy(dst, src, ins.length);
        WriteInt32(dst + ins.relOffset, rel);
      }
      continue;
    }
    std::memcpy(dst, src, ins.length);
    if (ins.ripRelative) {
      const int64_t disp = ReadSigned(src + ins.ripDispOffset, 4);
      const uint64_t target = address + ins.length + static_cast<uint64_t>(disp);
      int32_t newDisp = 0;
      if (!Rel32(newNext, target, arch, &newDisp)) return {kOutOfRange, address};
      WriteInt32(dst + ins.ripDispOffset, newDisp);
    }
  }
  if (jumpBack) {
    const uint64_t from = Wrap(trampolineAddress + size - kJumpRel32Size, arch);
    // E9 rel32: back to the first instruction not copied
    if (!EncodeJumpRel32(from, Wrap(codeAddress + copied, arch), arch,
                         result.data() + size - kJumpRel32Size)) {
      return {kOutOfRange, codeAddress};
    }
  }
  out->code = std::move(result);
  out->copiedLength = copied;
  for (const Copied& item : items) {
    out->starts.emplace_back(static_cast<uint8_t>(item.offset),
                             static_cast<uint8_t>(item.newOffset));
  }
  return {};
}

uint64_t MapIntoTrampoline(const Trampoline& trampoline, uint64_t codeAddress,
                           uint64_t trampolineAddress, uint64_t address) {
  if (address <= codeAddress || address >= codeAddress + trampoline.copiedLength) return 0;
  for (const auto& [original, copy] : trampoline.starts) {
    if (codeAddress + original == address) return trampolineAddress + copy;
  }
  return 0;
}

Error FindJumpIntoPatch(const uint8_t* code, size_t available, uint64_t address, size_t copied,
                        size_t patched, Arch arch) {
  // The function's body reaches at least its farthest forward branch target
  // seen so far; it ends at a return or jump past that point. An int3 before
  // that does not end it: compilers put one after calls that never return.
  size_t farthest = 0;
  size_t pos = 0;
  while (pos < available) {
    const Instruction ins = DecodeInstruction(code + pos, available - pos, arch);
    if (ins.length == 0) {
      if (pos > farthest) break;
      ++pos;  // data or an instruction we do not know: resynchronise
      continue;
    }
    const uint64_t at = address + pos;
    const uint64_t target = BranchTarget(code + pos, ins, at, arch);
    if (target != 0) {
      if (pos >= copied && target > address && target < address + patched) {
        return {kJumpIntoPatch, at};
      }
      if (target > at && target - address < available) {
        farthest = std::max(farthest, static_cast<size_t>(target - address));
      }
    }
    pos += ins.length;
    const bool ends = EndsFlow(ins.flow) || ins.flow == Flow::Breakpoint;
    if (ends && pos > farthest) break;
  }
  return {};
}

}  // namespace hookkit
