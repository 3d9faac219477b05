// The length decoder against Capstone over the code sections of real PE
// files on this machine: the mingw runtime DLLs of both cross-compilers and
// Wine's own 64-bit system DLLs.
#include <capstone/capstone.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "hookkit/x86_decoder.h"

namespace hookkit {
namespace {

namespace fs = std::filesystem;

// Bytes past the end of the file read as 0, so a short or missing file fails the signature check
// instead of reading out of bounds. memcpy keeps host byte order, which matches PE fields on a
// little-endian host.
uint32_t Read32(const std::vector<uint8_t>& file, size_t at) {
  uint32_t v = 0;
  if (at + 4 <= file.size()) std::memcpy(&v, file.data() + at, 4);
  return v;
}
uint16_t Read16(const std::vector<uint8_t>& file, size_t at) {
  uint16_t v = 0;
  if (at + 2 <= file.size()) std::memcpy(&v, file.data() + at, 2);
  return v;
}

// The raw bytes of every executable section.
std::vector<std::vector<uint8_t>> CodeSections(const fs::path& path) {
  // An unopenable file yields an empty vector, and every read from it gives 0.
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::vector<uint8_t>> sections;
  // Offset 0x3C of the DOS header holds the file offset of the PE signature.
  const uint32_t pe = Read32(file, 0x3C);
  if (Read32(file, pe) != 0x4550) return sections;  // "PE\0\0"
  // The COFF header follows the 4-byte signature: the section count is at +6 and the
  // optional-header size at +20. The 40-byte section entries begin after the 24 bytes of signature
  // and COFF header plus the optional header.
  const uint16_t count = Read16(file, pe + 6);
  const uint16_t optionalSize = Read16(file, pe + 20);
  const size_t table = pe + 24 + optionalSize;
  for (uint16_t i = 0; i < count; ++i) {
    const size_t entry = table + i * 40u;
    const uint32_t virtualSize = Read32(file, entry + 8);
    const uint32_t rawSize = Read32(file, entry + 16);
    const uint32_t rawOffset = Read32(file, entry + 20);
    const uint32_t characteristics = Read32(file, entry + 36);
    if (!(characteristics & 0x20000000)) continue;  // IMAGE_SCN_MEM_EXECUTE
    // The virtual size capped at the raw size leaves out file padding past the real code. For
    // example, virtual 0x1234 with raw 0x1400 decodes 0x1234 bytes; a virtual size of 0 falls back
    // to the raw size.
    const uint32_t size = std::min(virtualSize ? virtualSize : rawSize, rawSize);
    // A section whose raw data runs past the end of the file is skipped.
    if (rawOffset + static_cast<size_t>(size) > file.size()) continue;
    sections.emplace_back(file.begin() + rawOffset, file.begin() + rawOffset + size);
  }
  return sections;
}

// Returns the first subdirectory, in directory_iterator's unspecified order, whose name ends in
// `suffix` and that holds `name`. It returns an empty path when there is none, which CompareFiles
// rejects.
fs::path FindOne(const std::string& folder, const std::string& suffix, const std::string& name) {
  if (!fs::exists(folder)) return {};
  for (const auto& dir : fs::directory_iterator(folder)) {
    const std::string dirName = dir.path().filename().string();
    if (dirName.size() >= suffix.size() &&
        dirName.compare(dirName.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        fs::exists(dir.path() / name)) {
      return dir.path() / name;
    }
  }
  return {};
}

// The base register is EIP when a 67 prefix gives EIP-relative addressing in 64-bit code.
bool RipRelative(const cs_insn& insn) {
  const cs_x86& x86 = insn.detail->x86;
  for (int i = 0; i < x86.op_count; ++i) {
    if (x86.operands[i].type == X86_OP_MEM &&
        (x86.operands[i].mem.base == X86_REG_RIP || x86.operands[i].mem.base == X86_REG_EIP)) {
      return true;
    }
  }
  return false;
}

bool RelativeBranch(const cs_insn& insn) {
  for (int i = 0; i < insn.detail->groups_count; ++i) {
    if (insn.detail->groups[i] == CS_GRP_BRANCH_RELATIVE) return true;
  }
  return false;
}

// Counts over every file of one architecture; at most 20 mismatch texts are kept as examples.
struct Tally {
  size_t compared = 0, mismatched = 0, refused = 0, ripRelative = 0, branches = 0;
  std::map<std::string, size_t> refusedByMnemonic;
  std::vector<std::string> examples;
};

// "%02X " is three characters plus the terminator, which fills b[4] exactly.
std::string Bytes(const uint8_t* p, size_t n) {
  std::string text;
  char b[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02X ", p[i]);
    text += b;
  }
  return text;
}

// Capstone sets the instruction boundaries. At each offset our decoder gets all remaining bytes
// and must agree on length, RIP-relative use and relative branching. Refusals are counted apart
// and do not fail the test.
void Compare(const std::vector<uint8_t>& code, Arch arch, csh handle, Tally& tally) {
  cs_insn* insn = cs_malloc(handle);
  size_t offset = 0;
  while (offset < code.size()) {
    const uint8_t* p = code.data() + offset;
    size_t left = code.size() - offset;
    // The base address only feeds Capstone's address output; the lengths compared do not depend on
    // it.
    uint64_t address = 0x10000000 + offset;
    // cs_disasm_iter advances its cursor, size and address, so it works on copies and `p` stays at
    // the instruction.
    const uint8_t* cursor = p;
    if (!cs_disasm_iter(handle, &cursor, &left, &address, insn)) {
      ++offset;  // not an instruction for Capstone either: resynchronise
      continue;
    }
    const Instruction ours = DecodeInstruction(p, code.size() - offset, arch);
    ++tally.compared;
    tally.ripRelative += RipRelative(*insn);
    tally.branches += RelativeBranch(*insn);
    if (ours.length == 0) {
      ++tally.refused;
      ++tally.refusedByMnemonic[insn->mnemonic];
    } else if (ours.length != insn->size || ours.ripRelative != RipRelative(*insn) ||
               (ours.relSize != 0) != RelativeBranch(*insn)) {
      ++tally.mismatched;
      if (tally.examples.size() < 20) {
        tally.examples.push_back(Bytes(p, insn->size) + "(" + insn->mnemonic + " " + insn->op_str +
                                 ") ours: length " + std::to_string(ours.length) +
                                 (ours.ripRelative ? " rip" : "") + (ours.relSize ? " rel" : ""));
      }
    }
    // Advancing by Capstone's length keeps both decoders on the same boundaries even after a
    // mismatch.
    offset += insn->size;
  }
  cs_free(insn, 1);
}

void CompareFiles(const std::vector<fs::path>& files, Arch arch) {
  csh handle;
  // Operand and group details, needed by RipRelative and RelativeBranch, exist only with
  // CS_OPT_DETAIL on.
  ASSERT_EQ(cs_open(CS_ARCH_X86, arch == Arch::X64 ? CS_MODE_64 : CS_MODE_32, &handle), CS_ERR_OK);
  cs_option(handle, CS_OPT_DETAIL, CS_OPT_ON);
  Tally tally;
  for (const fs::path& file : files) {
    ASSERT_FALSE(file.empty()) << "a PE file to compare is missing";
    const auto sections = CodeSections(file);
    ASSERT_FALSE(sections.empty()) << file;
    for (const auto& section : sections) Compare(section, arch, handle, tally);
  }
  cs_close(&handle);
  std::printf("%s: %zu instructions compared (%zu RIP-relative, %zu relative branches), "
              "%zu mismatched, %zu refused by our decoder\n",
              arch == Arch::X64 ? "x64" : "x86", tally.compared, tally.ripRelative, tally.branches,
              tally.mismatched, tally.refused);
  for (const auto& [mnemonic, n] : tally.refusedByMnemonic) {
    std::printf("  refused %s: %zu\n", mnemonic.c_str(), n);
  }
  // Each kept example becomes its own failure message. Over 100000 compared instructions shows
  // that the files held enough code for the comparison to mean something.
  for (const std::string& example : tally.examples) ADD_FAILURE() << example;
  EXPECT_EQ(tally.mismatched, 0u);
  EXPECT_GT(tally.compared, 100000u);
}

// Looks in the posix-threaded toolchain directories of the 32-bit cross-compiler.
TEST(DecoderAgainstCapstone, MingwRuntimeDlls32) {
  CompareFiles({FindOne("/usr/lib/gcc/i686-w64-mingw32", "-posix", "libstdc++-6.dll"),
                FindOne("/usr/lib/gcc/i686-w64-mingw32", "-posix", "libgcc_s_dw2-1.dll")},
               Arch::X86);
}

// Adds the 64-bit mingw runtime and three of Wine's 64-bit system DLLs at fixed paths.
TEST(DecoderAgainstCapstone, MingwAndWineDlls64) {
  const std::string wine = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/";
  CompareFiles({FindOne("/usr/lib/gcc/x86_64-w64-mingw32", "-posix", "libstdc++-6.dll"),
                FindOne("/usr/lib/gcc/x86_64-w64-mingw32", "-posix", "libgcc_s_seh-1.dll"),
                wine + "gdi32.dll", wine + "user32.dll", wine + "kernel32.dll"},
               Arch::X64);
}

}  // namespace
}  // namespace hookkit
