#include "hookkit/x86_decoder.h"

namespace hookkit {
namespace {

// Operand shape of an opcode: whether a ModRM byte follows and which
// immediate comes after it.
enum Shape : uint8_t {
  kNone,     // no ModRM, no immediate
  kInvalid,  // undefined, or a prefix/escape handled before the table
  kB,        // imm8
  kW,        // imm16
  kZ,        // imm16/32 by operand size
  kV,        // imm16/32/64 by operand size (B8-BF)
  kEnter,    // imm16 + imm8
  kFar,      // ptr16:16/32
  kMoffs,    // address-sized offset
  kM,        // ModRM
  kMB,       // ModRM + imm8
  kMZ,       // ModRM + imm16/32
  kMGroup3,  // F6/F7: ModRM, and an immediate only for TEST (/0, /1)
};

// One-byte map, as seen in 32-bit mode; the 64-bit differences follow in code.
constexpr Shape kOneByte[256] = {
    // 0x00
    kM, kM, kM, kM, kB, kZ, kNone, kNone, kM, kM, kM, kM, kB, kZ, kNone, kInvalid,
    // 0x10
    kM, kM, kM, kM, kB, kZ, kNone, kNone, kM, kM, kM, kM, kB, kZ, kNone, kNone,
    // 0x20
    kM, kM, kM, kM, kB, kZ, kInvalid, kNone, kM, kM, kM, kM, kB, kZ, kInvalid, kNone,
    // 0x30
    kM, kM, kM, kM, kB, kZ, kInvalid, kNone, kM, kM, kM, kM, kB, kZ, kInvalid, kNone,
    // 0x40
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    // 0x50
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    // 0x60
    kNone, kNone, kM, kM, kInvalid, kInvalid, kInvalid, kInvalid, kZ, kMZ, kB, kMB, kNone, kNone,
    kNone, kNone,
    // 0x70: jcc rel8
    kB, kB, kB, kB, kB, kB, kB, kB, kB, kB, kB, kB, kB, kB, kB, kB,
    // 0x80
    kMB, kMZ, kMB, kMB, kM, kM, kM, kM, kM, kM, kM, kM, kM, kM, kM, kM,
    // 0x90
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kFar, kNone, kNone,
    kNone, kNone, kNone,
    // 0xA0
    kMoffs, kMoffs, kMoffs, kMoffs, kNone, kNone, kNone, kNone, kB, kZ, kNone, kNone, kNone,
    kNone, kNone, kNone,
    // 0xB0
    kB, kB, kB, kB, kB, kB, kB, kB, kV, kV, kV, kV, kV, kV, kV, kV,
    // 0xC0
    kMB, kMB, kW, kNone, kM, kM, kMB, kMZ, kEnter, kNone, kW, kNone, kNone, kB, kNone, kNone,
    // 0xD0
    kM, kM, kM, kM, kB, kB, kNone, kNone, kM, kM, kM, kM, kM, kM, kM, kM,
    // 0xE0
    kB, kB, kB, kB, kB, kB, kB, kB, kZ, kZ, kFar, kB, kNone, kNone, kNone, kNone,
    // 0xF0
    kInvalid, kNone, kInvalid, kInvalid, kNone, kNone, kMGroup3, kMGroup3, kNone, kNone, kNone,
    kNone, kNone, kNone, kM, kM,
};

bool InvalidIn64(uint8_t op) {
  switch (op) {
    case 0x06: case 0x07: case 0x0E: case 0x16: case 0x17: case 0x1E: case 0x1F:
    case 0x27: case 0x2F: case 0x37: case 0x3F: case 0x60: case 0x61: case 0x82:
    case 0x9A: case 0xCE: case 0xD4: case 0xD5: case 0xD6: case 0xEA:
      return true;
    default:
      return false;
  }
}

// Two-byte map (0F xx).
Shape TwoByteShape(uint8_t op) {
  switch (op) {
    case 0x04: case 0x0A: case 0x0C: case 0x24: case 0x25: case 0x26: case 0x27:
    case 0x36: case 0x39: case 0x3B: case 0x3C: case 0x3D: case 0x3E: case 0x3F:
    case 0xA6: case 0xA7: case 0x38: case 0x3A:  // 38/3A are escapes, handled by the caller
      return kInvalid;
    case 0x05: case 0x06: case 0x07: case 0x08: case 0x09: case 0x0B: case 0x0E:
    case 0x30: case 0x31: case 0x32: case 0x33: case 0x34: case 0x35: case 0x37:
    case 0x77: case 0xA0: case 0xA1: case 0xA2: case 0xA8: case 0xA9: case 0xAA:
      return kNone;
    case 0x70: case 0x71: case 0x72: case 0x73: case 0xA4: case 0xAC: case 0xBA:
    case 0xC2: case 0xC4: case 0xC5: case 0xC6: case 0x0F:  // 0F 0F: 3DNow! suffix byte
      return kMB;
    default:
      if (op >= 0x80 && op <= 0x8F) return kZ;  // jcc rel32
      if (op >= 0xC8 && op <= 0xCF) return kNone;  // bswap
      return kM;
  }
}

// Map 1 opcodes of VEX/EVEX that carry an imm8.
bool VexMap1HasImm8(uint8_t op) {
  return (op >= 0x70 && op <= 0x73) || op == 0xC2 || op == 0xC4 || op == 0xC5 || op == 0xC6;
}

struct Reader {
  const uint8_t* code;
  size_t available;
  size_t pos = 0;
  bool ok = true;
  uint8_t Next() {
    if (pos >= available || pos >= 15) {
      ok = false;
      return 0;
    }
    return code[pos++];
  }
  uint8_t Peek(size_t ahead = 0) const {
    return pos + ahead < available ? code[pos + ahead] : 0;
  }
  void Skip(size_t n) {
    pos += n;
    if (pos > available || pos > 15) ok = false;
  }
};

// Reads ModRM and whatever addressing bytes it calls for.
void ReadModRm(Reader& r, bool address16, Arch arch, Instruction& out, uint8_t* modrmOut,
               bool registerOnly = false) {
  const uint8_t modrm = r.Next();
  *modrmOut = modrm;
  const uint8_t mod = modrm >> 6, rm = modrm & 7;
  if (mod == 3 || registerOnly) return;
  if (address16) {
    if (mod == 1) r.Skip(1);
    else if (mod == 2 || (mod == 0 && rm == 6)) r.Skip(2);
    return;
  }
  if (rm == 4) {
    const uint8_t sib = r.Next();
    if (mod == 0 && (sib & 7) == 5) r.Skip(4);
  } else if (mod == 0 && rm == 5) {
    if (arch == Arch::X64) {
      out.ripRelative = true;
      out.ripDispOffset = static_cast<uint8_t>(r.pos);
    }
    r.Skip(4);
  }
  if (mod == 1) r.Skip(1);
  if (mod == 2) r.Skip(4);
}

// VEX (C4/C5), EVEX (62) and XOP (8F) encoded instructions: prefix, opcode,
// ModRM, immediate.
void ReadExtendedEncoding(Reader& r, uint8_t lead, bool address16, Arch arch, Instruction& out) {
  int map = 1;
  if (lead == 0xC5) {
    r.Skip(1);
  } else if (lead == 0xC4) {
    map = r.Next() & 0x1F;
    r.Skip(1);
  } else if (lead == 0x62) {
    map = r.Next() & 0x07;
    r.Skip(2);
  } else {  // 8F: XOP
    map = r.Next() & 0x1F;
    r.Skip(1);
  }
  if (!r.ok) return;
  const uint8_t op = r.Next();
  out.opcodeOffset = static_cast<uint8_t>(r.pos - 1);
  if (lead == 0x8F) {
    if (map < 8 || map > 10) {
      r.ok = false;
      return;
    }
    uint8_t modrm = 0;
    ReadModRm(r, address16, arch, out, &modrm);
    r.Skip(map == 8 ? 1 : map == 10 ? 4 : 0);
    return;
  }
  const bool evex = lead == 0x62;
  if (map == 0 || map == 4 || map == 7 || (!evex && map > 3) || map > 7) {
    r.ok = false;
    return;
  }
  if (!evex && map == 1 && op == 0x77) return;  // vzeroupper/vzeroall
  uint8_t modrm = 0;
  ReadModRm(r, address16, arch, out, &modrm);
  if (map == 3 || (map == 1 && VexMap1HasImm8(op))) r.Skip(1);
}

}  // namespace

Instruction DecodeInstruction(const uint8_t* code, size_t available, Arch arch) {
  Instruction out;
  Reader r{code, available};
  const bool x64 = arch == Arch::X64;
  bool operand16 = false, address16 = false, repne = false;
  uint8_t rex = 0;

  uint8_t op = 0;
  for (;;) {
    op = r.Next();
    if (!r.ok) return Instruction{};
    const bool legacy = op == 0xF0 || op == 0xF2 || op == 0xF3 || op == 0x2E || op == 0x36 ||
                        op == 0x3E || op == 0x26 || op == 0x64 || op == 0x65 || op == 0x66 ||
                        op == 0x67;
    if (legacy) {
      if (op == 0x66) operand16 = true;
      if (op == 0x67) address16 = true;
      if (op == 0xF2) repne = true;
      rex = 0;  // a REX counts only directly before the opcode
      continue;
    }
    if (x64 && op >= 0x40 && op <= 0x4F) {
      rex = op;
      continue;
    }
    break;
  }
  out.opcodeOffset = static_cast<uint8_t>(r.pos - 1);
  const bool rexW = (rex & 0x08) != 0;
  // In 64-bit mode 67 selects 32-bit addressing; ModRM forms stay the 32-bit ones.
  const bool modrm16 = !x64 && address16;
  const size_t sizeZ = (operand16 && !(x64 && rexW)) ? 2 : 4;

  Shape shape = kInvalid;
  uint8_t modrm = 0;

  // VEX/EVEX leads: in 32-bit mode only when the next byte could not be a memory ModRM.
  if (op == 0xC4 || op == 0xC5 || op == 0x62) {
    if (x64 || (r.Peek() & 0xC0) == 0xC0) {
      ReadExtendedEncoding(r, op, modrm16, arch, out);
      if (!r.ok) return Instruction{};
      out.length = static_cast<uint8_t>(r.pos);
      return out;
    }
  }
  if (op == 0x8F && (r.Peek() & 0x1F) >= 8) {
    ReadExtendedEncoding(r, op, modrm16, arch, out);
    if (!r.ok) return Instruction{};
    out.length = static_cast<uint8_t>(r.pos);
    return out;
  }

  if (op == 0x0F) {
    const uint8_t op2 = r.Next();
    if (!r.ok) return Instruction{};
    if (op2 == 0x38 || op2 == 0x3A) {
      r.Next();  // third opcode byte
      ReadModRm(r, modrm16, arch, out, &modrm);
      if (op2 == 0x3A) r.Skip(1);
    } else {
      shape = TwoByteShape(op2);
      if (shape == kInvalid) return Instruction{};
      if (op2 >= 0x80 && op2 <= 0x8F) {
        if (x64 && operand16) return Instruction{};  // rel16 on AMD, rel32 on Intel
        out.flow = Flow::CondJump;
        out.conditionCode = op2 & 0x0F;
        out.relOffset = static_cast<uint8_t>(r.pos);
        out.relSize = static_cast<uint8_t>(x64 ? 4 : sizeZ);
        r.Skip(out.relSize);
      } else if (shape == kM || shape == kMB) {
        // mov to/from control and debug registers ignore mod: always a register
        ReadModRm(r, modrm16, arch, out, &modrm, op2 >= 0x20 && op2 <= 0x23);
        if (shape == kMB) r.Skip(1);
        // 66/F2 0F 78 on registers are SSE4a EXTRQ/INSERTQ with two imm8;
        // otherwise vmread.
        if (op2 == 0x78 && (operand16 || repne) && (modrm >> 6) == 3) r.Skip(2);
      }
    }
    if (!r.ok) return Instruction{};
    out.length = static_cast<uint8_t>(r.pos);
    return out;
  }

  shape = kOneByte[op];
  if (x64 && InvalidIn64(op)) shape = kInvalid;
  switch (shape) {
    case kInvalid:
      return Instruction{};
    case kNone:
      break;
    case kB:
      r.Skip(1);
      break;
    case kW:
      r.Skip(2);
      break;
    case kZ:
      if (op == 0xE8 || op == 0xE9) {
        if (x64 && operand16) return Instruction{};  // rel16 on AMD, rel32 on Intel
        out.relOffset = static_cast<uint8_t>(r.pos);
        out.relSize = static_cast<uint8_t>(x64 ? 4 : sizeZ);
        r.Skip(out.relSize);
      } else {
        r.Skip(sizeZ);
      }
      break;
    case kV:
      r.Skip(x64 && rexW ? 8 : sizeZ);
      break;
    case kEnter:
      r.Skip(3);
      break;
    case kFar:
      r.Skip(operand16 ? 4 : 6);
      break;
    case kMoffs:
      r.Skip(x64 ? (address16 ? 4 : 8) : (address16 ? 2 : 4));
      break;
    case kM:
    case kMB:
    case kMZ:
    case kMGroup3:
      ReadModRm(r, modrm16, arch, out, &modrm);
      if (shape == kMB) r.Skip(1);
      if (shape == kMZ) {
        if (op == 0xC7 && modrm == 0xF8) {  // xbegin: the immediate is the abort target
          out.relOffset = static_cast<uint8_t>(r.pos);
          out.relSize = static_cast<uint8_t>(sizeZ);
        }
        r.Skip(sizeZ);
      }
      if (shape == kMGroup3 && ((modrm >> 3) & 7) < 2) r.Skip(op == 0xF6 ? 1 : sizeZ);
      break;
  }
  if (!r.ok) return Instruction{};

  if (op >= 0x70 && op <= 0x7F) {
    out.flow = Flow::CondJump;
    out.conditionCode = op & 0x0F;
  } else if (op == 0xEB || op == 0xE9) {
    out.flow = Flow::Jump;
  } else if (op == 0xE8) {
    out.flow = Flow::Call;
  } else if (op >= 0xE0 && op <= 0xE3) {
    out.flow = Flow::LoopJump;
  } else if (op == 0xC2 || op == 0xC3 || op == 0xCA || op == 0xCB || op == 0xCF) {
    out.flow = Flow::Return;
  } else if (op == 0xCC) {
    out.flow = Flow::Breakpoint;
  } else if (op == 0xFF && (((modrm >> 3) & 7) == 4 || ((modrm >> 3) & 7) == 5)) {
    out.flow = Flow::IndirectJump;
  } else if ((op == 0xFF && (((modrm >> 3) & 7) == 2 || ((modrm >> 3) & 7) == 3)) || op == 0x9A) {
    out.flow = Flow::IndirectCall;
  }
  if ((op >= 0x70 && op <= 0x7F) || op == 0xEB || (op >= 0xE0 && op <= 0xE3)) {
    out.relOffset = static_cast<uint8_t>(r.pos - 1);
    out.relSize = 1;
  }
  out.length = static_cast<uint8_t>(r.pos);
  return out;
}

}  // namespace hookkit
