/*
 * Checks BuildTrampoline, MapIntoTrampoline and FindJumpIntoPatch against hand-assembled bytes
 * placed at fixed code and trampoline addresses, always with a minimum patch length of 5, the size
 * of E9 rel32. Each expected trampoline is put together from Hex pieces and Rel32 displacements
 * worked out from those addresses, so a change in layout or in the displacement arithmetic shows
 * as a byte mismatch. Case tables run under SCOPED_TRACE so a failure names its case, and error
 * cases check both the code and the address of the instruction blamed.
 */
#include "hookkit/trampoline.h"

#include <gtest/gtest.h>

#include <cstring>

#include "hookkit/tests/test_bytes.h"

namespace hookkit {
namespace {

// Truncates to int32 and lays the four bytes out in host order; Rel32(-5) gives FB FF FF FF on a
// little-endian host.
std::vector<uint8_t> Rel32(int64_t value) {
  const int32_t v = static_cast<int32_t>(value);
  std::vector<uint8_t> bytes(4);
  std::memcpy(bytes.data(), &v, 4);
  return bytes;
}

// Concatenates the parts in order; a brace list such as {0xE9} is a one-byte part.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// EXPECT_EQ rather than ASSERT lets the caller still compare bytes; after a failed build t is the
// empty Trampoline that BuildTrampoline resets it to.
Trampoline Build(const std::vector<uint8_t>& code, uint64_t at, uint64_t to, Arch arch) {
  Trampoline t;
  const Error error = BuildTrampoline(code.data(), code.size(), at, to, arch, 5, &t);
  EXPECT_EQ(error.code, kOk) << FormatError(error);
  return t;
}

// What the trampoline must hold: the copied bytes (relocated), then E9 back.
TEST(TrampolineTest, CopiesWholeInstructionsAndJumpsBack) {
  // The trampoline sits 0x10FC0 below the code, well within rel32 reach, so every jump back here
  // encodes.
  const uint64_t code = 0x2BB0A1000, tramp = 0x2BB090040;
  const struct {
    const char* name;
    const char* bytes;
    size_t copied;
    Arch arch;
  } cases[] = {
      {"x64 CreateFontA", "53 48 81 EC D0 00 00 00 48 89 CB", 8, Arch::X64},
      {"x64 CreateFontW", "48 81 EC 88 00 00 00 31 C0", 7, Arch::X64},
      {"x64 CreateFontIndirectW", "48 81 EC E8 01 00 00 48 85 C9 0F 84 00 01 00 00", 7, Arch::X64},
      {"x64 user32 filler", "48 8D A4 24 00 00 00 00 55", 8, Arch::X64},
      {"x86 stack realignment", "8D 4C 24 04 83 E4 F0 FF 71 FC 55", 7, Arch::X86},
      {"x86 hot-patch prologue copied", "8B FF 55 8B EC 83 EC 10", 5, Arch::X86},
      {"x86 endbr32", "F3 0F 1E FB 55 89 E5", 5, Arch::X86},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = Hex(c.bytes);
    const Trampoline t = Build(bytes, code, tramp, c.arch);
    // Whole instructions are copied until at least 5 bytes: for CreateFontA, push rbx (1) plus sub
    // rsp,imm32 (7) gives 8.
    ASSERT_EQ(t.copiedLength, c.copied);
    // The jump back follows the copy and returns to the first byte not copied; for 8 bytes, rel =
    // 0x2BB0A1008 - 0x2BB09004D = 0x10FBB.
    const std::vector<uint8_t> expected =
        Join({std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.copied), {0xE9},
              Rel32((code + c.copied) - (tramp + c.copied + 5))});
    EXPECT_EQ(t.code, expected);
  }
}

TEST(TrampolineTest, RelocatesRelativeOperands) {
  const uint64_t code = 0x2BB0A1000, tramp = 0x2BB090040;
  // lea rax,[rip+0x10]: the copy must still reach code+7+0x10.
  Trampoline t = Build(Hex("48 8D 05 10 00 00 00 C3"), code, tramp, Arch::X64);
  // The ret is not copied; the displacement is recomputed from the copy's end at tramp+7, and the
  // E9 back runs from tramp+7 to tramp+12.
  EXPECT_EQ(t.code, Join({Hex("48 8D 05"), Rel32((code + 7 + 0x10) - (tramp + 7)), {0xE9},
                          Rel32((code + 7) - (tramp + 12))}));

  // test eax,eax; js +5; add eax,1000: the js grows to 0F 88 rel32.
  t = Build(Hex("85 C0 78 05 05 E8 03 00 00 C3"), 0x401000, 0x10000, Arch::X86);
  // 85 C0 (2), 78 05 (2) and the add (5) make 9; the js grows by 4, so the add lands at offset 8
  // and the E9 ends at 18. Its target 0x401009 is the first byte not copied, so it keeps aiming at
  // the original.
  EXPECT_EQ(t.copiedLength, 9u);
  EXPECT_EQ(t.code, Join({Hex("85 C0 0F 88"), Rel32(0x401009 - (0x10000 + 8)),
                          Hex("05 E8 03 00 00 E9"), Rel32(0x401009 - (0x10000 + 18))}));

  // jmp rel8 to its original target; nothing after the jmp.
  t = Build(Hex("90 90 90 90 EB 20"), 0x401000, 0x10000, Arch::X86);
  // EB ends the flow, so no jump back is appended; the rel8 becomes E9 rel32 at offset 4, ending
  // at 9, aimed at 0x401006 + 0x20.
  EXPECT_EQ(t.code, Join({Hex("90 90 90 90 E9"), Rel32(0x401026 - (0x10000 + 9))}));

  // A branch to another copied instruction goes to its copy.
  t = Build(Hex("74 01 90 40 40 C3"), 0x401000, 0x10000, Arch::X86);
  // 74 01 targets 0x401003, the first 40; after the 6-byte 0F 84 form and the 90, that copy sits
  // at offset 7, so rel = 7 - 6 = 1.
  EXPECT_EQ(t.code, Join({Hex("0F 84"), Rel32(1), Hex("90 40 40 E9"),
                          Rel32(0x401005 - (0x10000 + 14))}));

  // 32-bit addresses wrap: a trampoline low in memory still jumps back up.
  t = Build(Hex("55 8B EC 83 EC 10"), 0xFFFFF000, 0x1000, Arch::X86);
  // Six bytes are copied and the E9 ends at 0x100B; 0xFFFFF006 - 0x100B as uint32 is 0xFFFFDFFB,
  // that is -0x2005, which from 0x100B wraps below zero to 0xFFFFF006.
  EXPECT_EQ(t.code, Join({Hex("55 8B EC 83 EC 10 E9"),
                          Rel32(static_cast<int32_t>(0xFFFFF006u - 0x100Bu))}));
}

// A call ending the copied bytes pushes the original return address and
// jumps: the callee sees where it was called from and returns there.
TEST(TrampolineTest, RebuildsACallWithItsOriginalReturnAddress) {
  // x86: push imm32; jmp rel32, nothing after it (also for call $+5)
  Trampoline t = Build(Hex("E8 F0 0F 00 00 EB 20"), 0x401000, 0x10000, Arch::X86);
  // The call targets 0x401005 + 0xFF0 = 0x401FF5; 68 pushes 0x401005, and the E9 ends at offset
  // 10.
  EXPECT_EQ(t.copiedLength, 5u);
  EXPECT_EQ(t.code, Join({Hex("68 05 10 40 00 E9"), Rel32(0x401FF5 - (0x10000 + 10))}));
  // call $+5 targets 0x401005, outside the 5 copied bytes, so it is aimed at the original rather
  // than at a copy.
  t = Build(Hex("E8 00 00 00 00 58"), 0x401000, 0x10000, Arch::X86);
  EXPECT_EQ(t.code, Join({Hex("68 05 10 40 00 E9"), Rel32(0x401005 - (0x10000 + 10))}));
  // after other instructions; prefixes of the call are dropped
  t = Build(Hex("55 F2 E8 F0 0F 00 00"), 0x401000, 0x10000, Arch::X86);
  // The call at 0x401001 returns to 0x401007 and targets 0x401FF7; its F2 prefix is not emitted
  // again.
  EXPECT_EQ(t.copiedLength, 7u);
  EXPECT_EQ(t.code, Join({Hex("55 68 07 10 40 00 E9"), Rel32(0x401FF7 - (0x10000 + 11))}));
  // x64: the high half of the return address goes in with a second store
  const uint64_t code = 0x7FF6A0001000, tramp = 0x7FF6A0000040;
  // The return address code+9 = 0x7FF6A0001009: push stores A0001009 sign-extended, then C7 44 24
  // 04 writes 0x7FF6 over the high half; the jmp starts at offset 4+13 and ends at 4+18.
  t = Build(Hex("48 83 EC 28 E8 00 01 00 00"), code, tramp, Arch::X64);
  EXPECT_EQ(t.code, Join({Hex("48 83 EC 28 68 09 10 00 A0 C7 44 24 04 F6 7F 00 00 E9"),
                          Rel32((code + 9 + 0x100) - (tramp + 4 + 18))}));
}

TEST(TrampolineTest, MapsStoppedThreadsIntoTheCopy) {
  // These are the js bytes from above, so the starts map 0 to 0, 2 to 2 and 4 to 8, since the js
  // grew from 2 to 6 bytes.
  const Trampoline t = Build(Hex("85 C0 78 05 05 E8 03 00 00"), 0x401000, 0x10000, Arch::X86);
  EXPECT_EQ(MapIntoTrampoline(t, 0x401000, 0x10000, 0x401000), 0u);  // entry: runs the hook
  EXPECT_EQ(MapIntoTrampoline(t, 0x401000, 0x10000, 0x401002), 0x10002u);
  EXPECT_EQ(MapIntoTrampoline(t, 0x401000, 0x10000, 0x401004), 0x10008u);
  EXPECT_EQ(MapIntoTrampoline(t, 0x401000, 0x10000, 0x401003), 0u);  // inside an instruction
  EXPECT_EQ(MapIntoTrampoline(t, 0x401000, 0x10000, 0x401009), 0u);  // not copied
}

TEST(TrampolineTest, RefusesWhatCannotMove) {
  // Trampolines are placed 0x10000000 or 0x90000000 below far; the latter is beyond the reach of a
  // rel32.
  const uint64_t far = 0x7FF000000000;
  // In "call returning into the patch", call rsi ends at 2, short of 5. "cut off" fails at 3,
  // where nothing is left to decode. In the branch case, 74 02 targets 0x401004, inside the mov
  // copied from 2 to 7.
  const struct {
    const char* name;
    const char* bytes;
    Arch arch;
    uint64_t code, tramp;
    ErrorCode error;
    uint64_t at;  // where, relative to code
  } cases[] = {
      {"ret at once", "C3 CC CC CC CC", Arch::X86, 0x401000, 0x10000, kFunctionTooShort, 0},
      {"ret after two bytes", "31 C0 C3 CC CC", Arch::X86, 0x401000, 0x10000, kFunctionTooShort, 2},
      {"jmp before five bytes", "90 EB 10 90 90", Arch::X86, 0x401000, 0x10000, kFunctionTooShort, 1},
      {"int3 inside", "90 90 CC 90 90 90", Arch::X64, far, far - 0x10000, kFunctionTooShort, 2},
      {"loop", "E2 FE 90 90 90", Arch::X86, 0x401000, 0x10000, kCannotRelocate, 0},
      {"jecxz", "89 C1 E3 03 83 C0 05", Arch::X86, 0x401000, 0x10000, kCannotRelocate, 2},
      {"16-bit jump", "66 E9 00 10 90", Arch::X86, 0x401000, 0x10000, kCannotRelocate, 0},
      {"call returning into the patch", "FF D6 8D 47 01 C3", Arch::X64, far, far - 0x10000,
       kCallInPatch, 0},
      {"indirect call ending the patch", "55 89 E5 FF D0 C3", Arch::X86, 0x401000, 0x10000,
       kCannotRelocate, 3},
      {"short jump with an operand-size prefix", "90 66 EB 10 90 90", Arch::X86, 0x401000,
       0x10000, kCannotRelocate, 1},
      {"16-bit xbegin", "66 C7 F8 00 10 C3", Arch::X86, 0x401000, 0x10000, kCannotRelocate, 0},
      {"undecodable", "90 0F 04 90 90 90", Arch::X86, 0x401000, 0x10000, kUnknownInstruction, 1},
      {"cut off", "90 90 90", Arch::X64, far, far - 0x10000, kUnknownInstruction, 3},
      {"branch into the middle of a copied instruction", "74 02 B8 01 00 00 00", Arch::X86,
       0x401000, 0x10000, kJumpIntoPatch, 0},
      {"RIP-relative data beyond reach of the copy", "8B 05 00 00 00 7F C3", Arch::X64, far,
       far - 0x10000000, kOutOfRange, 0},
      {"call beyond reach of the copy", "E8 00 00 00 7F C3", Arch::X64, far, far - 0x10000000,
       kOutOfRange, 0},
      {"jump back beyond reach", "48 81 EC 88 00 00 00", Arch::X64, far, far - 0x90000000,
       kOutOfRange, 0},
  };
  // In the RIP-relative case, far+6+0x7F000000 seen from tramp+6 is 0x8F000000 away, over
  // INT32_MAX, so kOutOfRange is expected.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = Hex(c.bytes);
    Trampoline t;
    const Error error = BuildTrampoline(bytes.data(), bytes.size(), c.code, c.tramp, c.arch, 5, &t);
    EXPECT_EQ(error.code, c.error) << FormatError(error);
    EXPECT_EQ(error.address, c.code + c.at);
    // Every failure returns before the result is moved into out.
    EXPECT_TRUE(t.code.empty());
  }
}

TEST(TrampolineTest, XbeginKeepsItsAbortTarget) {
  // xbegin keeps its rel32 form; its abort target 0x401006 + 0x100 = 0x401106 is re-aimed from
  // tramp+6, and the C3 is not copied.
  const Trampoline t = Build(Hex("C7 F8 00 01 00 00 C3"), 0x401000, 0x10000, Arch::X86);
  EXPECT_EQ(t.code, Join({Hex("C7 F8"), Rel32(0x401106 - (0x10000 + 6)), {0xE9},
                          Rel32(0x401006 - (0x10000 + 11))}));
}

// Each function starts at 0x401000 and has its first 5 bytes patched.
TEST(TrampolineTest, FindsLaterJumpsIntoThePatchedBytes) {
  // The jge at 7 goes to 13 + 0x134 = 321, the final ret, so the body is known to reach 321 and
  // the EB 01 and CC before it end nothing.
  std::vector<uint8_t> longLoop = Hex("31 C0 83 C0 01 39 F8 0F 8D 34 01 00 00 EB 01 CC");
  longLoop.resize(longLoop.size() + 300, 0x90);  // more of the loop's body
  // back is 316, where the E9 goes; rel = 2 - 321 = -319 lands on 83 C0 01 at offset 2, inside the
  // patch.
  const size_t back = longLoop.size();
  for (uint8_t b : Join({{0xE9}, Rel32(2 - static_cast<int64_t>(back + 5)), {0xC3}})) {
    longLoop.push_back(b);
  }
  // In case 2, 7D 05 reaches 14, so EB F4 at 12 back to 2 is still scanned. Case 4 targets the
  // entry itself, which is not counted as inside. Case 5 stops at the ret at 6, which no branch
  // passes. In case 6, 74 01 reaches 6, so the ret at 5 does not end the scan.
  const struct {
    const char* name;
    std::vector<uint8_t> code;
    size_t copied;
    ErrorCode error;
    size_t at;
  } cases[] = {
      {"loop back to the second instruction", Hex("55 89 E5 83 C0 01 75 F9 C3"), 6, kJumpIntoPatch,
       6},
      {"past an int3 after a call that never returns",
       Hex("31 C0 83 C0 01 39 F8 7D 05 EB 01 CC EB F4 C3"), 5, kJumpIntoPatch, 12},
      {"from 300 bytes further on", longLoop, 5, kJumpIntoPatch, back},
      {"to the entry itself: it enters the hook like any call", Hex("55 89 E5 41 EB FA C3"), 5,
       kOk, 0},
      {"after the function's end: another function", Hex("55 89 E5 83 C0 01 C3 CC 75 F8"), 6,
       kOk, 0},
      {"after a return that a forward branch passes", Hex("55 89 E5 74 01 C3 75 FA C3"), 5,
       kJumpIntoPatch, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Branches within the first copied bytes are not checked here; only later ones whose target
    // lies strictly inside the 5 patched bytes fail.
    const Error error =
        FindJumpIntoPatch(c.code.data(), c.code.size(), 0x401000, c.copied, 5, Arch::X86);
    EXPECT_EQ(error.code, c.error);
    // The address blamed is that of the later branch, so it is checked only on failure.
    if (c.error != kOk) {
      EXPECT_EQ(error.address, 0x401000 + c.at);
    }
  }
}

}  // namespace
}  // namespace hookkit
