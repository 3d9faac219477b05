#include "tools/patch/import_patch.h"

#include <algorithm>
#include <cstdint>

#include "tools/language/tool_language.h"
#include "tools/patch/pe_headers.h"

namespace {

using pe::Read32;
using pe::Write16;
using pe::Write32;

// The name of the added section (eight bytes at most).
const char kSectionName[] = ".tferry";
// Initialised data, readable and writable: the system writes the new thunk.
constexpr uint32_t kSectionCharacteristics = 0xC0000040;
// A descriptor marked bound through the bound import directory.
constexpr uint32_t kBoundMark = 0xFFFFFFFF;
constexpr size_t kLongestLibraryName = 260;
constexpr size_t kLongestFunctionName = 4096;
// More than any library exports: a table that runs on is damaged.
constexpr uint32_t kMostImportsPerLibrary = 65536;

uint32_t AlignUp(uint64_t value, uint32_t alignment) {
  return static_cast<uint32_t>((value + alignment - 1) / alignment * alignment);
}

struct Descriptors {
  std::vector<std::string> raw;  // each 20-byte descriptor as in the file
  std::vector<std::string> libraries;
  Said error;
};

// The import descriptors up to the all-zero one that ends them; each must lie
// in the file, and so must its library's name.
Descriptors ReadDescriptors(const std::string& b, const pe::Headers& h) {
  Descriptors d;
  const pe::DataDirectory imports = h.Directory(pe::kImportDirectory);
  const std::string zero(pe::kImportDescriptorSize, '\0');
  for (uint32_t rva = imports.address;; rva += pe::kImportDescriptorSize) {
    uint32_t at = 0;
    if (!pe::RvaToOffset(h, rva, pe::kImportDescriptorSize, &at)) {
      d.error = Saying("has a damaged import table (it runs outside the file's sections)");
      return d;
    }
    std::string raw = b.substr(at, pe::kImportDescriptorSize);
    if (raw == zero) return d;
    uint32_t nameAt = 0;
    const uint32_t nameRva = Read32(raw, 12);
    if (!pe::RvaToOffset(h, nameRva, 1, &nameAt)) {
      d.error =
          Saying("has a damaged import table (a library name lies outside the file's sections)");
      return d;
    }
    const size_t end = b.find('\0', nameAt);
    if (end == std::string::npos || end - nameAt > kLongestLibraryName) {
      d.error = Saying("has a damaged import table (a library name does not end)");
      return d;
    }
    d.libraries.push_back(b.substr(nameAt, end - nameAt));
    d.raw.push_back(raw);
  }
}

// Where the next section starts in memory: after every section's extent.
uint32_t NextVirtualAddress(const pe::Headers& h) {
  uint64_t end = h.sizeOfHeaders;
  for (const pe::Section& s : h.sections) {
    end = std::max<uint64_t>(end, uint64_t{s.virtualAddress} + std::max(s.virtualSize, s.rawSize));
  }
  return AlignUp(end, h.sectionAlignment);
}

// The new section's bytes, placed at `rva`:
//   import descriptors: the program's own, then ours, then a zero one
//   lookup table and address table of ours: the hint/name entry, then zero
//   hint/name entry: hint 0, the function name, NUL (even length)
//   the library name, NUL
struct NewSection {
  std::string bytes;
  uint32_t descriptorsSize = 0;
};

NewSection BuildSection(const pe::Headers& h, const std::vector<std::string>& own, uint32_t rva) {
  const uint32_t thunk = h.ThunkSize();
  const uint32_t count = static_cast<uint32_t>(own.size()) + 2;
  NewSection s;
  s.descriptorsSize = count * pe::kImportDescriptorSize;
  const uint32_t lookupAt = AlignUp(s.descriptorsSize, 8);
  const uint32_t addressAt = lookupAt + 2 * thunk;
  const uint32_t hintNameAt = addressAt + 2 * thunk;
  const uint32_t hintNameSize = AlignUp(2 + sizeof kLibraryExport, 2);
  const uint32_t libraryAt = hintNameAt + hintNameSize;
  s.bytes.assign(libraryAt + sizeof kLibraryFileName, '\0');

  for (size_t i = 0; i < own.size(); ++i) {
    std::string copy = own[i];
    // Their bindings lived in the bound import directory, which is cleared.
    if (Read32(copy, 4) == kBoundMark) {
      Write32(copy, 4, 0);
      Write32(copy, 8, 0);
    }
    s.bytes.replace(i * pe::kImportDescriptorSize, pe::kImportDescriptorSize, copy);
  }
  const size_t ours = own.size() * pe::kImportDescriptorSize;
  Write32(s.bytes, ours + 0, rva + lookupAt);    // OriginalFirstThunk
  Write32(s.bytes, ours + 12, rva + libraryAt);  // Name
  Write32(s.bytes, ours + 16, rva + addressAt);  // FirstThunk
  // By name: the thunk holds the hint/name entry's RVA, top bit clear.
  Write32(s.bytes, lookupAt, rva + hintNameAt);
  Write32(s.bytes, addressAt, rva + hintNameAt);
  s.bytes.replace(hintNameAt + 2, sizeof kLibraryExport - 1, kLibraryExport);
  s.bytes.replace(libraryAt, sizeof kLibraryFileName - 1, kLibraryFileName);
  return s;
}

// Where the new section header goes: right after the table, in header bytes
// that are free (zero, or the bound import data being cleared) and before
// the first section's bytes. 0 when there is no room.
uint32_t SectionHeaderSlot(const std::string& b, const pe::Headers& h, Said* why) {
  const uint32_t slot =
      h.sectionTableOffset + static_cast<uint32_t>(h.sections.size()) * pe::kSectionHeaderSize;
  uint64_t limit = h.sizeOfHeaders;
  for (const pe::Section& s : h.sections) {
    if (s.rawSize != 0) limit = std::min<uint64_t>(limit, s.rawOffset);
  }
  const uint64_t end = uint64_t{slot} + pe::kSectionHeaderSize;
  if (end > limit || end > b.size()) {
    *why = Saying(
        "has no room in its headers for another section (the section table ends at byte {end}, the "
        "first section's bytes start at {start})",
        {{"end", slot}, {"start", limit}});
    return 0;
  }
  if (b.compare(slot, pe::kSectionHeaderSize, std::string(pe::kSectionHeaderSize, '\0')) != 0) {
    *why = Saying(
        "has no room in its headers for another section (the {size} bytes after its section table "
        "are in use)",
        {{"size", pe::kSectionHeaderSize}});
    return 0;
  }
  return slot;
}

}  // namespace

ImportedFunctions ReadImportedFunctions(const std::string& b, const std::string& library) {
  ImportedFunctions found;
  const pe::HeaderReading reading = pe::ReadHeaders(b);
  if (!reading.error.empty()) {
    found.error = reading.error;
    return found;
  }
  const pe::Headers& h = reading.headers;
  if (h.Directory(pe::kImportDirectory).empty()) return found;
  const Descriptors d = ReadDescriptors(b, h);
  found.error = d.error;
  const uint32_t thunk = h.ThunkSize();
  const uint64_t ordinalFlag = uint64_t{1} << (thunk * 8 - 1);
  for (size_t i = 0; i < d.libraries.size() && found.error.empty(); ++i) {
    if (!SameDllName(d.libraries[i], library)) continue;
    // The lookup table names the functions; a program without one has them
    // in the address table until the system fills it.
    uint32_t rva = Read32(d.raw[i], 0) ? Read32(d.raw[i], 0) : Read32(d.raw[i], 16);
    for (uint32_t n = 0;; ++n, rva += thunk) {
      uint32_t at = 0;
      if (n > kMostImportsPerLibrary || !pe::RvaToOffset(h, rva, thunk, &at)) {
        found.error = Saying(
            "has a damaged import table (the functions of {library} run outside the file's "
            "sections)",
            {{"library", library}});
        break;
      }
      const uint64_t value =
          thunk == 8 ? Read32(b, at) | uint64_t{Read32(b, at + 4)} << 32 : Read32(b, at);
      if (value == 0) break;
      if (value & ordinalFlag) {
        found.ordinals.push_back(static_cast<uint32_t>(value & 0xFFFF));
        continue;
      }
      uint32_t nameAt = 0;
      const size_t end = pe::RvaToOffset(h, static_cast<uint32_t>(value) + 2, 1, &nameAt)
                             ? b.find('\0', nameAt)
                             : std::string::npos;
      if (end == std::string::npos || end - nameAt > kLongestFunctionName) {
        found.error = Saying(
            "has a damaged import table (a function name of {library} lies outside the file's "
            "sections)",
            {{"library", library}});
        break;
      }
      found.names.push_back(b.substr(nameAt, end - nameAt));
    }
  }
  return found;
}

ImportList ReadImportedLibraries(const std::string& b) {
  ImportList list;
  const pe::HeaderReading reading = pe::ReadHeaders(b);
  if (!reading.error.empty()) {
    list.error = reading.error;
    return list;
  }
  if (reading.headers.Directory(pe::kImportDirectory).empty()) return list;
  Descriptors d = ReadDescriptors(b, reading.headers);
  list.libraries = d.libraries;
  list.error = d.error;
  return list;
}

bool ImportsPatchLibrary(const std::string& b) {
  const std::vector<std::string> libraries = ReadImportedLibraries(b).libraries;
  return std::any_of(libraries.begin(), libraries.end(),
                     [](const std::string& name) { return SameDllName(name, kLibraryFileName); });
}

ImportPatch AddLibraryImport(const std::string& original) {
  ImportPatch patch;
  auto refuse = [&patch](const Said& why) {
    patch.outcome = ImportPatchOutcome::Refused;
    patch.reason = why;
    return patch;
  };
  const pe::HeaderReading reading = pe::ReadHeaders(original);
  if (!reading.error.empty()) return refuse(reading.error);
  const pe::Headers& h = reading.headers;
  patch.is64Bit = h.pe32Plus;
  if (h.characteristics & pe::kFileIsDll) {
    return refuse(
        Saying("is a DLL, not a program: patch the game's .exe, which loads before any DLL"));
  }
  if (!h.Directory(pe::kComDescriptorDirectory).empty()) {
    return refuse(
        Saying("is a .NET program: the .NET runtime, not its import table, decides what it loads, "
               "and TYPEFERRY.dll is made for native games"));
  }
  if (h.Directory(pe::kImportDirectory).empty()) {
    return refuse(
        Saying("has no import table: a program that imports nothing is packed or hand-made, and is "
               "not patched"));
  }
  const Descriptors own = ReadDescriptors(original, h);
  if (!own.error.empty()) return refuse(own.error);
  for (const std::string& library : own.libraries) {
    if (SameDllName(library, kLibraryFileName)) {
      patch.outcome = ImportPatchOutcome::AlreadyImported;
      return patch;
    }
  }

  std::string b = original;
  // The bound import data usually sits right after the section table: it
  // goes, and its bytes are free for the new section header.
  const pe::DataDirectory bound = h.Directory(pe::kBoundImportDirectory);
  if (!bound.empty()) {
    if (uint64_t{bound.address} + bound.size <= std::min<uint64_t>(h.sizeOfHeaders, b.size())) {
      std::fill(b.begin() + bound.address, b.begin() + bound.address + bound.size, '\0');
    }
    Write32(b, h.DirectoryEntryOffset(pe::kBoundImportDirectory), 0);
    Write32(b, h.DirectoryEntryOffset(pe::kBoundImportDirectory) + 4, 0);
  }
  Said why;
  const uint32_t slot = SectionHeaderSlot(b, h, &why);
  if (slot == 0) return refuse(why);

  const uint32_t rva = NextVirtualAddress(h);
  const NewSection section = BuildSection(h, own.raw, rva);
  const uint32_t rawSize = AlignUp(section.bytes.size(), h.fileAlignment);
  // At the end of the file, after anything appended to the program (a
  // signature, a game's data), which keeps its offsets.
  const uint32_t rawOffset = AlignUp(b.size(), h.fileAlignment);
  if (uint64_t{rawOffset} + rawSize > UINT32_MAX || uint64_t{rva} + rawSize > UINT32_MAX) {
    return refuse(Saying("is too large for another section"));
  }
  b.resize(rawOffset, '\0');
  b += section.bytes;
  b.resize(uint64_t{rawOffset} + rawSize, '\0');

  std::string header(pe::kSectionHeaderSize, '\0');
  header.replace(0, sizeof kSectionName - 1, kSectionName);
  Write32(header, 8, static_cast<uint32_t>(section.bytes.size()));
  Write32(header, 12, rva);
  Write32(header, 16, rawSize);
  Write32(header, 20, rawOffset);
  Write32(header, 36, kSectionCharacteristics);
  b.replace(slot, pe::kSectionHeaderSize, header);

  const uint32_t fileHeader = h.peOffset + 4;
  Write16(b, fileHeader + 2, static_cast<uint16_t>(h.sections.size() + 1));
  Write32(b, h.optionalOffset + 8, Read32(b, h.optionalOffset + 8) + rawSize);  // initialised data
  Write32(b, h.optionalOffset + 56,
          AlignUp(uint64_t{rva} + section.bytes.size(), h.sectionAlignment));
  Write32(b, h.DirectoryEntryOffset(pe::kImportDirectory), rva);
  Write32(b, h.DirectoryEntryOffset(pe::kImportDirectory) + 4, section.descriptorsSize);
  Write32(b, h.ChecksumOffset(), pe::Checksum(b, h.ChecksumOffset()));

  patch.outcome = ImportPatchOutcome::Patched;
  patch.signatureBroken = !h.Directory(pe::kSecurityDirectory).empty();
  patch.bytes = std::move(b);
  return patch;
}
