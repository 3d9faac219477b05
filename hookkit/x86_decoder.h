#pragma once
// Instruction length decoder for 32-bit and 64-bit x86 code: tells how long an
// instruction is and what in it depends on where it sits in memory.

#include <cstddef>
#include <cstdint>

namespace hookkit {

enum class Arch { X86, X64 };

// What the kit must know about an instruction to move it elsewhere.
enum class Flow : uint8_t {
  Plain,         // runs on to the next instruction
  Jump,          // EB rel8, E9 rel32
  CondJump,      // 70-7F rel8, 0F 80-8F rel32
  Call,          // E8 rel32
  IndirectCall,  // FF /2, FF /3, 9A: a call with no relative operand
  LoopJump,      // E0-E3 loop/loopz/loopnz/jecxz: no long form exists
  Return,        // C2, C3, CA, CB, CF
  IndirectJump,  // FF /4, FF /5
  Breakpoint,    // CC
};

struct Instruction {
  uint8_t length = 0;         // 0: not decodable (unknown, invalid or cut off)
  Flow flow = Flow::Plain;
  uint8_t opcodeOffset = 0;   // first opcode byte, after prefixes
  uint8_t relOffset = 0;      // relative branch operand, when relSize != 0
  uint8_t relSize = 0;        // 1, 2 or 4 (also XBEGIN's abort target)
  uint8_t ripDispOffset = 0;  // disp32 of a RIP-relative operand, when ripRelative
  bool ripRelative = false;
  uint8_t conditionCode = 0;  // for CondJump: the low nibble of the opcode
};

// Decodes the instruction at `code`, reading at most `available` bytes.
Instruction DecodeInstruction(const uint8_t* code, size_t available, Arch arch);

}  // namespace hookkit
