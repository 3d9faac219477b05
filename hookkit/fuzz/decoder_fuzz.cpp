// libFuzzer target: the length decoder against Capstone, one mode per build
// (TF_DECODER_X64 0 or 1). Each input is either the instruction bytes as they
// are or, when its first byte is odd, a recipe for a plausible instruction
// (prefixes, REX, an opcode map, opcode, ModRM, then the rest of the input),
// so that deep corners of the opcode maps come up as often as random bytes.
// Wherever both decode, length, RIP-relative operand and relative branch must
// agree; known Capstone 4 bugs are counted by name instead.
#include <capstone/capstone.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hookkit/x86_decoder.h"

namespace {

constexpr bool kX64 = TF_DECODER_X64 != 0;
constexpr hookkit::Arch kArch = kX64 ? hookkit::Arch::X64 : hookkit::Arch::X86;

csh handle;
cs_insn* insn;
size_t inputs = 0, compared = 0;
std::map<std::string, size_t> allowed;

struct Recipe {
  const uint8_t* data;
  size_t size, pos = 0;
  uint8_t Next() { return pos < size ? data[pos++] : 0; }
};

std::vector<uint8_t> Build(const uint8_t* data, size_t size) {
  static const uint8_t kPrefixes[] = {0x66, 0x67, 0xF2, 0xF3, 0xF0, 0x2E,
                                      0x36, 0x3E, 0x26, 0x64, 0x65};
  Recipe r{data, size};
  std::vector<uint8_t> out;
  for (int n = r.Next() % 4; n > 0; --n) out.push_back(kPrefixes[r.Next() % sizeof kPrefixes]);
  if (kX64 && (r.Next() & 1)) out.push_back(0x40 | (r.Next() & 0x0F));
  switch (r.Next() % 8) {
    case 0: break;                                            // one-byte map
    case 1: out.push_back(0x0F); break;                       // 0F map
    case 2: out.insert(out.end(), {0x0F, 0x38}); break;
    case 3: out.insert(out.end(), {0x0F, 0x3A}); break;
    case 4: out.insert(out.end(), {0xC5, uint8_t(r.Next() | 0x80)}); break;  // VEX2
    case 5: out.insert(out.end(), {0xC4, uint8_t(0xE0 | (r.Next() % 4)), r.Next()}); break;
    case 6:                                                    // EVEX: P0 map, P1 bit 2 set
      out.insert(out.end(), {0x62, uint8_t(0xF0 | (r.Next() & 0x07)), uint8_t(r.Next() | 0x04),
                             r.Next()});
      break;
    default: out.insert(out.end(), {0x8F, uint8_t(0xE8 | (r.Next() % 3)), r.Next()}); break;
  }
  out.push_back(r.Next());  // opcode
  while (r.pos < r.size && out.size() < 16) out.push_back(r.Next());
  return out;
}

bool Relative(const cs_insn& i) {
  for (int g = 0; g < i.detail->groups_count; ++g) {
    if (i.detail->groups[g] == CS_GRP_BRANCH_RELATIVE) return true;
  }
  return false;
}

bool RipRelative(const cs_insn& i) {
  const cs_x86& x86 = i.detail->x86;
  for (int n = 0; n < x86.op_count; ++n) {
    if (x86.operands[n].type == X86_OP_MEM &&
        (x86.operands[n].mem.base == X86_REG_RIP || x86.operands[n].mem.base == X86_REG_EIP)) {
      return true;
    }
  }
  return false;
}

// Capstone 4 bugs that the comparison meets; each is named and counted.
// Where Capstone and the manuals disagree, the manuals decide.
const char* KnownCapstoneBug(const std::vector<uint8_t>& bytes, const cs_insn& theirs,
                             const hookkit::Instruction& ours) {
  static const uint8_t kLegacy[] = {0x66, 0x67, 0xF2, 0xF3, 0xF0, 0x2E,
                                    0x36, 0x3E, 0x26, 0x64, 0x65};
  const uint8_t* prefixes = bytes.data();
  // Legacy prefixes and REX bytes; only a REX right before the opcode counts.
  size_t legacy = 0, at = 0;
  bool rexW = false;
  while (at < bytes.size()) {
    if (std::memchr(kLegacy, bytes[at], sizeof kLegacy)) {
      rexW = false;
      legacy = ++at;
    } else if (kX64 && (bytes[at] & 0xF0) == 0x40) {
      rexW = (bytes[at++] & 0x08) != 0;
    } else {
      break;
    }
  }
  if (at + 2 > bytes.size()) return nullptr;
  const uint8_t* op = bytes.data() + at;
  auto has = [&](uint8_t prefix, size_t count) {
    return std::memchr(prefixes, prefix, count) != nullptr;
  };
  size_t lastF2F3 = 0;  // one past the last F2/F3
  for (size_t i = 0; i < legacy; ++i) {
    if (prefixes[i] == 0xF2 || prefixes[i] == 0xF3) lastF2F3 = i + 1;
  }
  const int longer = static_cast<int>(theirs.size) - static_cast<int>(ours.length);

  // ud0 (0F FF) and ud1 (0F B9) take a ModRM byte; Capstone 4 stops after the opcode.
  if (op[0] == 0x0F && (op[1] == 0xFF || op[1] == 0xB9) && longer < 0) {
    return "ud0/ud1 without their ModRM";
  }
  // Where Capstone 4 finds rounding ({er}) or {sae} in an EVEX register form,
  // it reads one byte too many.
  if (op[0] == 0x62 && std::strstr(theirs.op_str, "sae") != nullptr && longer == 1) {
    return "EVEX {sae}/{er} length";
  }
  // 66/F2 select extrq/insertq wherever they stand among the prefixes;
  // Capstone 4 looks only right before the opcode, and otherwise decodes
  // vmread without the two imm8.
  if (op[0] == 0x0F && op[1] == 0x78 && legacy > 0 && prefixes[legacy - 1] != 0x66 &&
      prefixes[legacy - 1] != 0xF2 && longer == -2) {
    return "extrq/insertq prefix not next to the opcode";
  }
  // A 66 before an F2/F3 still sets the operand size; Capstone 4 forgets it.
  if (lastF2F3 != 0 && has(0x66, lastF2F3 - 1) && longer == 2) {
    return "66 before F2/F3 forgotten";
  }
  // With REX.W, Capstone 4 takes 67 for 66: call/jmp rel32 read as rel16,
  // ret imm16 as imm32, vmread as extrq.
  if (rexW && has(0x67, legacy) && !has(0x66, legacy) && (longer == 2 || longer == -2)) {
    return "67 with REX.W taken for 66";
  }
  // ...and with 66 and REX.W, reads ret imm16 as imm32.
  if (rexW && op[0] == 0xC2 && has(0x66, legacy) && longer == 2) {
    return "ret imm16 after 66 and REX.W";
  }
  // 3DNow! (0F 0F ModRM ... suffix) addresses memory like any ModRM form, RIP
  // included; Capstone 4 reports no operands for it.
  if (op[0] == 0x0F && op[1] == 0x0F && longer == 0 && theirs.detail->x86.op_count == 0) {
    return "3DNow! without operands";
  }
  return nullptr;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  char b[4];
  for (uint8_t v : bytes) {
    std::snprintf(b, sizeof b, "%02X ", v);
    text += b;
  }
  return text;
}

void Report() {
  std::printf("decoder %s: %zu inputs, %zu compared with Capstone, %zu known Capstone 4 bugs\n",
              kX64 ? "x64" : "x86", inputs, compared, [] {
                size_t n = 0;
                for (const auto& entry : allowed) n += entry.second;
                return n;
              }());
  for (const auto& [name, n] : allowed) std::printf("  allowed: %s: %zu\n", name.c_str(), n);
}

void Check(const std::vector<uint8_t>& bytes) {
  // Exactly the bytes, so that AddressSanitizer sees any read past them.
  std::vector<uint8_t> copy(bytes);
  const hookkit::Instruction ours = hookkit::DecodeInstruction(copy.data(), copy.size(), kArch);
  if (ours.length > 15 || ours.length > copy.size()) std::abort();
  const uint8_t* code = bytes.data();
  size_t left = bytes.size();
  uint64_t address = 0x10000000;
  if (ours.length == 0 || !cs_disasm_iter(handle, &code, &left, &address, insn)) return;
  ++compared;
  const bool rip = RipRelative(*insn), rel = Relative(*insn);
  if (ours.length == insn->size && ours.ripRelative == rip && (ours.relSize != 0) == rel) return;
  if (const char* bug = KnownCapstoneBug(bytes, *insn, ours)) {
    ++allowed[bug];
    return;
  }
  std::fprintf(stderr, "MISMATCH %s: %s: Capstone %s %s, %u bytes%s%s; ours %u bytes%s%s\n",
               kX64 ? "x64" : "x86", Hex(bytes).c_str(), insn->mnemonic, insn->op_str,
               insn->size, rip ? " rip" : "", rel ? " rel" : "", ours.length,
               ours.ripRelative ? " rip" : "", ours.relSize ? " rel" : "");
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (cs_open(CS_ARCH_X86, kX64 ? CS_MODE_64 : CS_MODE_32, &handle) != CS_ERR_OK) std::abort();
  cs_option(handle, CS_OPT_DETAIL, CS_OPT_ON);
  insn = cs_malloc(handle);
  std::atexit(Report);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  ++inputs;
  if (data[0] & 1) {
    Check(Build(data + 1, size - 1));
  } else {
    Check(std::vector<uint8_t>(data + 1, data + std::min<size_t>(size, 17)));
  }
  return 0;
}
