/*
 * Builds a small PE image for tests in a zero-filled 0x800-byte string: headers up to 0x3FF, .text
 * at file 0x400 and .idata at kIdataOffset. BuildProgram writes the DOS stub, file header,
 * optional header and a two-entry section table with the helpers below. Then, as ProgramSpec asks,
 * it fills the import table, an export directory inside .text, bound import data after the section
 * table, and the COM and security directory entries. The overlay is appended last, and the
 * checksum is computed from the finished bytes.
 */
#include "tools/patch/tests/pe_builder.h"

#include <algorithm>
#include <string>

#include "tools/patch/pe_headers.h"

namespace {

using pe::Write16;
using pe::Write32;

// Overwrites text.size() bytes in place and writes no terminator, so names rely on the buffer's
// zeros to end them.
void Put(std::string& b, size_t at, const std::string& text) { b.replace(at, text.size(), text); }

// One 40-byte section header: the name (zero padded by the buffer), VirtualSize +8, VirtualAddress
// +12, SizeOfRawData +16, PointerToRawData +20, Characteristics +36; every section is 0x200 bytes
// in file and memory.
void Section(std::string& b, size_t at, const char* name, uint32_t rva, uint32_t offset,
             uint32_t flags) {
  Put(b, at, name);
  Write32(b, at + 8, 0x200);
  Write32(b, at + 12, rva);
  Write32(b, at + 16, 0x200);
  Write32(b, at + 20, offset);
  Write32(b, at + 36, flags);
}

}  // namespace

std::string BuildProgram(const ProgramSpec& spec) {
  // 0x000-0x3FF headers, 0x400-0x5FF .text, 0x600-0x7FF .idata, so an overlay starts at 0x800.
  std::string b(0x800, '\0');
  Put(b, 0, "MZ");
  // e_lfanew points at the "PE\0\0" signature, so the file header starts 4 bytes later, at 0x44.
  Write32(b, 0x3C, 0x40);
  Put(b, 0x40, std::string("PE\0\0", 4));
  const uint32_t fileHeader = 0x44;
  // The PE32 and PE32+ optional-header sizes with all 16 data directories.
  const uint32_t optionalSize = spec.is64Bit ? 240 : 224;
  Write16(b, fileHeader, spec.is64Bit ? pe::kMachineX64 : pe::kMachineX86);
  // NumberOfSections, matching the two Section calls below.
  Write16(b, fileHeader + 2, 2);
  Write16(b, fileHeader + 16, static_cast<uint16_t>(optionalSize));
  // 0x0102 is executable image plus 32-bit machine.
  Write16(b, fileHeader + 18, 0x0102 | (spec.isDll ? pe::kFileIsDll : 0));
  const uint32_t opt = fileHeader + 20;
  Write16(b, opt, spec.is64Bit ? 0x20B : 0x10B);
  Write32(b, opt + 8, 0x200);    // SizeOfInitializedData
  Write32(b, opt + 16, 0x1000);  // AddressOfEntryPoint
  if (spec.is64Bit) {
    // PE32+ keeps a 64-bit ImageBase at +24: low dword 0x40000000 plus high dword 1.
    Write32(b, opt + 24, 0x40000000);  // ImageBase 0x140000000
    Write32(b, opt + 28, 0x1);
  } else {
    // In PE32, +24 is BaseOfData (left zero) and ImageBase is the dword at +28.
    Write32(b, opt + 28, 0x400000);
  }
  // SectionAlignment 0x1000 and FileAlignment 0x200 match RVAs 0x1000 apart and file offsets 0x200
  // apart.
  Write32(b, opt + 32, 0x1000);
  Write32(b, opt + 36, 0x200);
  Write32(b, opt + 56, 0x3000);  // SizeOfImage
  const uint32_t tableEnd = spec.is64Bit ? kSectionTableEnd64 : kSectionTableEnd32;
  // PE32: tableEnd is 0x40+4+20+224+80 = 0x188, so the default headerRoom of 0x100 gives 0x288.
  Write32(b, opt + 60, tableEnd + spec.headerRoom);  // SizeOfHeaders
  Write16(b, opt + 68, 3);                           // console
  // The directories start at +96 (PE32) or +112 (PE32+); NumberOfRvaAndSizes is the dword just
  // before them.
  const uint32_t directories = opt + (spec.is64Bit ? 112 : 96);
  Write32(b, directories - 4, 16);
  const uint32_t table = opt + optionalSize;
  Section(b, table, ".text", 0x1000, 0x400, 0x60000020);
  Section(b, table + 40, ".idata", kIdataRva, kIdataOffset, 0xC0000040);
  // Both the entry point and every export point at this byte.
  b[0x400] = '\xC3';  // ret
  // The bound import data below is written at the same offset.
  Put(b, tableEnd, spec.afterTable);

  if (spec.importTable) {
    // Descriptors, then per library: lookup and address tables of one thunk,
    // the hint/name entry and the library name.
    const uint32_t thunk = spec.is64Bit ? 8 : 4;
    // Each descriptor takes 20 bytes, plus a zero terminator; with two libraries the per-library
    // data starts at 60.
    uint32_t next = (static_cast<uint32_t>(spec.libraries.size()) + 1) * 20;
    for (size_t i = 0; i < spec.libraries.size(); ++i) {
      const std::string function = i < spec.functions.size() ? spec.functions[i] : "ExitProcess";
      // Each table holds one thunk and a zero one. Example for 32-bit ExitProcess: lookup 60,
      // address 68, hint 76.
      const uint32_t lookup = next, address = next + 2 * thunk, hint = address + 2 * thunk;
      // 2-byte hint + name + NUL, rounded to even, at least 16 bytes; ExitProcess gives 14, raised
      // to 16, so name = 92.
      const uint32_t name = hint + std::max<uint32_t>(16, (static_cast<uint32_t>(function.size()) + 4) & ~1u);
      // The library name, its NUL and one spare byte; KERNEL32.dll moves next to 106.
      next = name + static_cast<uint32_t>(spec.libraries[i].size()) + 2;
      // Descriptor fields: lookup RVA +0, TimeDateStamp +4, ForwarderChain +8, Name +12, address
      // table +16.
      const uint32_t d = kIdataOffset + static_cast<uint32_t>(i) * 20;
      Write32(b, d, kIdataRva + lookup);
      if (spec.boundImports) {
        // A TimeDateStamp of -1 marks the descriptor as bound.
        Write32(b, d + 4, 0xFFFFFFFF);
        Write32(b, d + 8, 0xFFFFFFFF);
      }
      Write32(b, d + 12, kIdataRva + name);
      Write32(b, d + 16, kIdataRva + address);
      if (function[0] == '#') {
        // By ordinal: the top bit of the thunk, the ordinal in the low 16 bits.
        const uint32_t ordinal = static_cast<uint32_t>(std::stoul(function.substr(1)));
        for (uint32_t at : {lookup, address}) {
          Write32(b, kIdataOffset + at, spec.is64Bit ? ordinal : 0x80000000u | ordinal);
          if (spec.is64Bit) Write32(b, kIdataOffset + at + 4, 0x80000000u);
        }
      } else {
        // Both tables point at one hint/name entry whose hint stays zero.
        Write32(b, kIdataOffset + lookup, kIdataRva + hint);
        Write32(b, kIdataOffset + address, kIdataRva + hint);
        Put(b, kIdataOffset + hint + 2, function);
      }
      Put(b, kIdataOffset + name, spec.libraries[i]);
    }
    Write32(b, directories + 8 * pe::kImportDirectory, kIdataRva);
    // The size covers the descriptors and their zero terminator.
    Write32(b, directories + 8 * pe::kImportDirectory + 4,
            static_cast<uint32_t>(spec.libraries.size() + 1) * 20);
  }
  if (!spec.exports.empty()) {
    // In .text after the ret (file 0x400 is RVA 0x1000): the directory at
    // 0x480, the function table 0x4B0, name pointers 0x4F0, name ordinals
    // 0x530, texts from 0x550 to the section's end at 0x600. Up to 16
    // ordinals, short names.
    uint32_t first = spec.exports[0].first, last = first;
    // Base and NumberOfFunctions come from the smallest and largest ordinal; 2..10 gives Base 2
    // and 9 functions.
    for (const auto& e : spec.exports) {
      first = std::min(first, e.first);
      last = std::max(last, e.first);
    }
    uint32_t text = 0x550;
    // Writes a NUL-terminated string at the cursor and returns its RVA: file offset + 0xC00. The
    // first string at 0x550 gets 0x1150.
    auto Text = [&](const std::string& t) {
      Put(b, text, t);
      text += static_cast<uint32_t>(t.size()) + 1;
      return text - static_cast<uint32_t>(t.size()) - 1 + 0xC00;
    };
    const uint32_t dir = 0x480;
    Write32(b, dir + 12, Text(spec.exportName));
    Write32(b, dir + 16, first);
    Write32(b, dir + 20, last - first + 1);
    uint32_t named = 0;
    for (const auto& e : spec.exports) {
      // Unlisted ordinals in the range keep a zero address.
      Write32(b, 0x4B0 + 4 * (e.first - first), 0x1000);
      if (e.second.empty()) continue;
      Write32(b, 0x4F0 + 4 * named, Text(e.second));
      // The name ordinal is stored relative to Base.
      Write16(b, 0x530 + 2 * named, static_cast<uint16_t>(e.first - first));
      ++named;
    }
    Write32(b, dir + 24, named);
    // AddressOfFunctions, AddressOfNames and AddressOfNameOrdinals: the table offsets above plus
    // 0xC00.
    Write32(b, dir + 28, 0x10B0);
    Write32(b, dir + 32, 0x10F0);
    Write32(b, dir + 36, 0x1130);
    // Directory 0 (exports): file 0x480 is RVA 0x1080, and its size runs to the end of .text.
    Write32(b, directories, 0x1080);
    Write32(b, directories + 4, 0x180);
  }
  if (spec.boundImports) {
    // One bound descriptor per library, then a zero one, after the table.
    const uint32_t size = static_cast<uint32_t>(spec.libraries.size() + 1) * 8;
    for (size_t i = 0; i < spec.libraries.size(); ++i) {
      Write32(b, tableEnd + i * 8, 0x12345678);
      Write16(b, tableEnd + i * 8 + 4, 0x10);
    }
    // Headers map at RVA 0, so the file offset serves as the RVA.
    Write32(b, directories + 8 * pe::kBoundImportDirectory, tableEnd);
    Write32(b, directories + 8 * pe::kBoundImportDirectory + 4, size);
  }
  if (spec.dotNet) {
    // Only the directory entry is set: 72 bytes at RVA 0x2180, 0x180 into .idata.
    Write32(b, directories + 8 * pe::kComDescriptorDirectory, kIdataRva + 0x180);
    Write32(b, directories + 8 * pe::kComDescriptorDirectory + 4, 72);
  }
  if (spec.signature) {
    // The security directory holds a file offset, not an RVA. b.size() is 0x800 here, so it covers
    // exactly the overlay.
    Write32(b, directories + 8 * pe::kSecurityDirectory, static_cast<uint32_t>(b.size()));
    Write32(b, directories + 8 * pe::kSecurityDirectory + 4,
            static_cast<uint32_t>(spec.overlay.size()));
  }
  b += spec.overlay;
  // Computed after the overlay is appended, since the checksum covers every byte.
  Write32(b, opt + 64, pe::Checksum(b, opt + 64));
  return b;
}
