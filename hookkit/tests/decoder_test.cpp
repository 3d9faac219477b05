#include "hookkit/x86_decoder.h"

#include <gtest/gtest.h>

#include "hookkit/tests/test_bytes.h"

namespace hookkit {
namespace {

struct Case {
  const char* bytes;  // exactly one instruction
  Flow flow = Flow::Plain;
  int ripDispOffset = -1;  // -1: not RIP-relative
};

// Decodes the instructions laid out one after another, each followed by an
// int3: a wrong length lands on a wrong byte and the next decode shows it.
void CheckList(const std::vector<Case>& cases, Arch arch) {
  std::vector<uint8_t> code;
  std::vector<size_t> starts;
  for (const Case& c : cases) {
    starts.push_back(code.size());
    for (uint8_t b : Hex(c.bytes)) code.push_back(b);
    code.push_back(0xCC);
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const size_t expected = Hex(cases[i].bytes).size();
    const Instruction ins = DecodeInstruction(code.data() + starts[i], code.size() - starts[i], arch);
    EXPECT_EQ(ins.length, expected) << cases[i].bytes;
    EXPECT_EQ(ins.flow, cases[i].flow) << cases[i].bytes;
    EXPECT_EQ(ins.ripRelative, cases[i].ripDispOffset >= 0) << cases[i].bytes;
    if (cases[i].ripDispOffset >= 0) {
      EXPECT_EQ(ins.ripDispOffset, cases[i].ripDispOffset) << cases[i].bytes;
    }
    const Instruction next = DecodeInstruction(code.data() + starts[i] + ins.length, 1, arch);
    EXPECT_EQ(next.flow, Flow::Breakpoint) << "after " << cases[i].bytes;
  }
}

TEST(DecoderTest, ThirtyTwoBitForms) {
  CheckList(
      {
          {"90"}, {"55"}, {"8B FF"}, {"8B EC"},
          // ModRM, SIB and displacement forms
          {"8D 4C 24 04"}, {"83 E4 F0"}, {"FF 71 FC"}, {"8B 45 08"}, {"8B 05 78 56 34 12"},
          {"8B 04 25 78 56 34 12"}, {"8B 84 24 00 01 00 00"}, {"8B 80 00 01 00 00"},
          {"8B 04 8D 78 56 34 12"},
          // 16-bit addressing after 67
          {"67 8B 46 02"}, {"67 8B 06 34 12"}, {"67 8B 86 34 12"}, {"67 8B 00"},
          // immediates of every size
          {"B0 12"}, {"66 B8 34 12"}, {"B8 78 56 34 12"}, {"C6 45 FC 01"}, {"66 C7 45 FC 01 00"},
          {"C7 45 FC 01 00 00 00"}, {"81 EC 00 01 00 00"}, {"66 81 EC 00 01"}, {"68 78 56 34 12"},
          {"6A 01"}, {"69 C0 10 00 00 00"}, {"6B C0 10"}, {"F6 C1 01"}, {"F7 C1 01 00 00 00"},
          {"66 F7 C1 01 00"}, {"F7 D8"}, {"F6 D8"}, {"C8 10 00 00"}, {"9A 78 56 34 12 08 00", Flow::IndirectCall},
          {"A1 78 56 34 12"}, {"67 A1 34 12"}, {"CD 2E"}, {"C2 08 00", Flow::Return},
          {"C3", Flow::Return},
          // branches
          {"E8 00 10 00 00", Flow::Call}, {"E9 00 10 00 00", Flow::Jump}, {"EB 10", Flow::Jump},
          {"74 10", Flow::CondJump}, {"0F 84 00 10 00 00", Flow::CondJump},
          {"E3 10", Flow::LoopJump}, {"E2 FE", Flow::LoopJump}, {"FF 25 78 56 34 12", Flow::IndirectJump},
          {"FF E0", Flow::IndirectJump}, {"FF 15 78 56 34 12", Flow::IndirectCall},
          {"FF D6", Flow::IndirectCall}, {"FF 5D 08", Flow::IndirectCall},
          // prefixes
          {"F0 0F B1 0A"}, {"F3 A5"}, {"64 A1 18 00 00 00"}, {"2E 74 10", Flow::CondJump},
          // 0F, 0F 38 and 0F 3A maps
          {"0F 1F 44 00 00"}, {"66 0F 1F 84 00 00 00 00 00"}, {"0F 10 04 24"},
          {"66 0F 6F 05 78 56 34 12"}, {"66 0F 3A 0F C1 08"}, {"66 0F 38 00 C1"},
          {"66 0F 38 00 44 24 10"}, {"66 0F 70 C1 1B"}, {"0F BA E0 03"}, {"0F A4 C2 04"}, {"0F C8"},
          {"0F A2"}, {"0F 31"}, {"0F 0B"}, {"F3 0F 1E FB"}, {"0F 20 C0"}, {"0F B6 45 08"},
          // SSE4a extrq/insertq carry two imm8; vmread (no prefix) has none
          {"66 0F 78 C0 08 04"}, {"F2 0F 78 C1 08 04"}, {"66 0F 79 C1"}, {"F2 0F 79 C1"},
          {"0F 78 C8"}, {"66 0F 78 00"}, {"C7 F8 00 10 00 00"}, {"66 C7 F8 00 10"},
          // x87, VEX, EVEX; C4 with a memory ModRM is les in 32-bit code
          {"D9 45 08"}, {"DD 1C 24"}, {"C5 F8 77"}, {"C5 FA 10 44 24 04"}, {"C4 E3 79 0F C1 08"},
          {"62 F1 7C 48 10 04 24"}, {"C4 06"},
      },
      Arch::X86);
}

TEST(DecoderTest, SixtyFourBitForms) {
  CheckList(
      {
          // the entries of Wine's gdi32/user32 seen at the hook points
          {"53"}, {"48 81 EC D0 00 00 00"}, {"48 81 EC E8 01 00 00"}, {"48 85 C9"},
          {"0F 84 78 56 34 12", Flow::CondJump}, {"48 8D A4 24 00 00 00 00"},
          // RIP-relative, also with 67 (EIP-relative) and in VEX/EVEX/0F 3A forms
          {"48 8D 05 78 56 34 12", Flow::Plain, 3}, {"4C 8B 05 78 56 34 12", Flow::Plain, 3},
          {"8B 05 78 56 34 12", Flow::Plain, 2}, {"67 8B 05 78 56 34 12", Flow::Plain, 3},
          {"FF 25 78 56 34 12", Flow::IndirectJump, 2}, {"FF 15 78 56 34 12", Flow::IndirectCall, 2},
          {"C7 05 78 56 34 12 01 00 00 00", Flow::Plain, 2},
          {"F2 0F 10 05 78 56 34 12", Flow::Plain, 4},
          {"66 0F 3A 0B 05 78 56 34 12 04", Flow::Plain, 5},
          {"C4 E2 79 18 05 78 56 34 12", Flow::Plain, 5}, {"C5 FC 28 05 78 56 34 12", Flow::Plain, 4},
          {"62 F1 7C 48 10 05 78 56 34 12", Flow::Plain, 6},
          // REX and immediates
          {"48 B8 88 77 66 55 44 33 22 11"}, {"49 BB 88 77 66 55 44 33 22 11"}, {"B8 78 56 34 12"},
          {"66 B8 34 12"}, {"48 C7 C0 FF FF FF FF"}, {"48 A1 88 77 66 55 44 33 22 11"},
          {"67 A1 78 56 34 12"}, {"40 55"}, {"66 41 0F 7E C0"}, {"F0 48 0F B1 0A"},
          {"65 48 8B 04 25 30 00 00 00"}, {"41 81 7C 24 10 78 56 34 12"}, {"48 63 C1"},
          {"48 89 5C 24 08"}, {"66 48 B8 88 77 66 55 44 33 22 11"}, {"48 68 78 56 34 12"},
          {"66 0F 1F 44 00 00"}, {"F3 0F 1E FA"}, {"0F 05"}, {"C4 C1 7A 10 04 24"},
          // branches
          {"E8 78 56 34 12", Flow::Call}, {"E9 78 56 34 12", Flow::Jump}, {"EB 10", Flow::Jump},
          {"7F 10", Flow::CondJump}, {"41 FF E3", Flow::IndirectJump}, {"C3", Flow::Return},
          {"E3 10", Flow::LoopJump}, {"67 E3 10", Flow::LoopJump}, {"41 FF D3", Flow::IndirectCall},
          {"66 0F 78 C0 08 04"}, {"F2 41 0F 78 C1 08 04"}, {"C7 F8 00 10 00 00"},
          {"48 C7 F8 00 10 00 00"}, {"66 C7 F8 00 10"},
      },
      Arch::X64);
}

// xbegin's immediate is its abort target: moving it means relocating that.
TEST(DecoderTest, XbeginIsARelativeBranch) {
  const struct {
    const char* bytes;
    Arch arch;
    int relOffset, relSize;
  } cases[] = {
      {"C7 F8 00 10 00 00", Arch::X86, 2, 4}, {"66 C7 F8 00 10", Arch::X86, 3, 2},
      {"C7 F8 00 10 00 00", Arch::X64, 2, 4}, {"48 C7 F8 00 10 00 00", Arch::X64, 3, 4},
      {"C7 C0 00 10 00 00", Arch::X64, 0, 0},  // mov eax, imm32
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> code = Hex(c.bytes);
    const Instruction ins = DecodeInstruction(code.data(), code.size(), c.arch);
    EXPECT_EQ(ins.relSize, c.relSize) << c.bytes;
    if (c.relSize != 0) {
      EXPECT_EQ(ins.relOffset, c.relOffset) << c.bytes;
    }
  }
}

TEST(DecoderTest, RefusesWhatIsNotAnInstruction) {
  const struct {
    const char* bytes;
    Arch arch;
  } cases[] = {
      {"06", Arch::X64},                 // push es: gone in 64-bit mode
      {"9A 78 56 34 12 08 00", Arch::X64},
      {"0F 04", Arch::X86},              // undefined
      {"E8 00 00", Arch::X86},           // cut off
      {"8B", Arch::X64},
      {"66 66 66 66 66 66 66 66 66 66 66 66 66 66 66 90", Arch::X64},  // longer than 15
      // 66 before a near branch in 64-bit code: 16-bit on AMD, 32-bit on Intel
      {"66 E9 00 10 00 00", Arch::X64}, {"66 0F 84 00 10 00 00", Arch::X64},
      {"66 F2 E8 00 10 00 00", Arch::X64},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> code = Hex(c.bytes);
    EXPECT_EQ(DecodeInstruction(code.data(), code.size(), c.arch).length, 0) << c.bytes;
  }
  const std::vector<uint8_t> longest = Hex("66 66 66 66 66 66 66 66 66 66 66 66 66 66 90");
  EXPECT_EQ(DecodeInstruction(longest.data(), longest.size(), Arch::X64).length, 15);
}

}  // namespace
}  // namespace hookkit
