#pragma once
// Small Windows programs made byte by byte for the patcher's tests: a .text
// section and an .idata section importing one function from each library.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ProgramSpec {
  ProgramSpec(bool sixtyFourBit = false) : is64Bit(sixtyFourBit) {}  // NOLINT: {x} reads as the arch

  bool is64Bit = false;
  bool isDll = false;
  bool dotNet = false;        // a COM descriptor (.NET) directory
  bool signature = false;     // a security directory over `overlay`
  bool boundImports = false;  // descriptors marked bound, bound data after the section table
  bool importTable = true;
  std::vector<std::string> libraries = {"KERNEL32.dll", "USER32.dll"};
  // The one function imported from each library, by library index (default
  // ExitProcess); "#N" imports ordinal N.
  std::vector<std::string> functions;
  // Exports of a DLL, by ordinal ("" for by ordinal only), each pointing at
  // the ret in .text, where the export directory goes too (up to 16
  // ordinals, 176 bytes of names).
  std::vector<std::pair<uint32_t, std::string>> exports;
  std::string exportName = "test.dll";
  // Zero bytes left after the section table before SizeOfHeaders ends (the
  // first section's bytes start at 0x400 whatever this says).
  uint32_t headerRoom = 0x100;
  std::string afterTable;  // bytes written right after the section table
  std::string overlay;     // appended after the last section
};

// Layout: headers 0x000-0x3FF; .text RVA 0x1000 at 0x400; .idata RVA 0x2000 at 0x600.
constexpr uint32_t kIdataRva = 0x2000;
constexpr uint32_t kIdataOffset = 0x600;
constexpr uint32_t kSectionTableEnd32 = 0x40 + 4 + 20 + 224 + 2 * 40;
constexpr uint32_t kSectionTableEnd64 = 0x40 + 4 + 20 + 240 + 2 * 40;

std::string BuildProgram(const ProgramSpec& spec);
