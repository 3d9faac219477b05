#pragma once
// The headers of a Windows program read from its bytes, as far as
// typeferry-patch needs them. No platform code here.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/language/tool_language.h"

namespace pe {

constexpr uint16_t kMachineX86 = 0x14C;
constexpr uint16_t kMachineX64 = 0x8664;
constexpr uint16_t kFileIsDll = 0x2000;  // IMAGE_FILE_DLL
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint32_t kImportDescriptorSize = 20;

// Indexes into the optional header's data directories.
enum DirectoryIndex : uint32_t {
  kImportDirectory = 1,
  kSecurityDirectory = 4,  // the Authenticode signature
  kBoundImportDirectory = 11,
  kComDescriptorDirectory = 14,  // .NET
};

struct Section {
  std::string name;
  uint32_t virtualSize = 0;
  uint32_t virtualAddress = 0;
  uint32_t rawSize = 0;
  uint32_t rawOffset = 0;
};

struct DataDirectory {
  uint32_t address = 0;  // an RVA, except for the security directory (a file offset)
  uint32_t size = 0;
  bool empty() const { return address == 0 && size == 0; }
};

struct Headers {
  uint32_t peOffset = 0;  // where "PE\0\0" stands
  uint16_t machine = 0;
  uint16_t characteristics = 0;
  bool pe32Plus = false;  // 64-bit optional header
  uint32_t optionalOffset = 0;
  uint32_t sectionTableOffset = 0;
  uint32_t sectionAlignment = 0;
  uint32_t fileAlignment = 0;
  uint32_t sizeOfHeaders = 0;
  uint32_t directoriesOffset = 0;
  uint32_t directoryCount = 0;
  uint64_t fileSize = 0;
  std::vector<DataDirectory> directories;
  std::vector<Section> sections;

  DataDirectory Directory(uint32_t index) const {
    return index < directories.size() ? directories[index] : DataDirectory{};
  }
  uint32_t DirectoryEntryOffset(uint32_t index) const { return directoriesOffset + index * 8; }
  uint32_t ChecksumOffset() const { return optionalOffset + 64; }
  // Pointer-sized thunks of the import tables: 4 or 8 bytes.
  uint32_t ThunkSize() const { return pe32Plus ? 8 : 4; }
};

struct HeaderReading {
  Headers headers;
  Said error;  // why the bytes are not a readable program; empty when they are
};

// Reads and checks the DOS, file and optional headers and the section table.
HeaderReading ReadHeaders(const std::string& bytes);

// The file offset of `length` bytes at `rva`, when they lie wholly inside the
// headers or inside one section's bytes in the file.
bool RvaToOffset(const Headers& headers, uint32_t rva, uint32_t length, uint32_t* offset);

// The header checksum the way the system computes it: 16-bit sums with the
// carry folded back, the checksum field itself left out, plus the file length.
uint32_t Checksum(const std::string& bytes, uint32_t checksumOffset);

uint16_t Read16(const std::string& bytes, size_t offset);
uint32_t Read32(const std::string& bytes, size_t offset);
void Write16(std::string& bytes, size_t offset, uint16_t value);
void Write32(std::string& bytes, size_t offset, uint32_t value);

}  // namespace pe
