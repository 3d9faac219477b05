#include "proxy/export_table.h"


namespace proxy {

namespace {

// A table larger than this is damaged: no DLL exports a million functions.
constexpr uint32_t kMostExports = 1u << 20;
constexpr uint32_t kLongestName = 4096;

uint32_t Read32(const uint8_t* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

uint16_t Read16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// A NUL-terminated text at `rva`; false when it runs out of the image.
bool ReadText(const ImageBytes& image, uint32_t rva, std::string* text) {
  text->clear();
  for (uint32_t i = 0; i < kLongestName; ++i) {
    const uint8_t* c = image(rva + i, 1);
    if (!c) return false;
    if (*c == 0) return true;
    text->push_back(static_cast<char>(*c));
  }
  return false;
}

}  // namespace

ExportTable ReadExportTable(const ImageBytes& image, uint32_t directoryRva,
                            uint32_t directorySize) {
  ExportTable table;
  if (directoryRva == 0) return table;
  auto fail = [&table](const char* why) {
    table.exports.clear();
    table.error = why;
    return table;
  };
  // IMAGE_EXPORT_DIRECTORY: Name at 12, Base 16, NumberOfFunctions 20,
  // NumberOfNames 24, AddressOfFunctions 28, AddressOfNames 32, AddressOfNameOrdinals 36.
  const uint8_t* d = image(directoryRva, 40);
  if (!d) return fail("the export directory lies outside the image");
  const uint32_t base = Read32(d + 16);
  const uint32_t functionCount = Read32(d + 20);
  const uint32_t nameCount = Read32(d + 24);
  if (functionCount > kMostExports || nameCount > kMostExports) {
    return fail("the export directory counts more exports than any DLL has");
  }
  if (!ReadText(image, Read32(d + 12), &table.library)) {
    return fail("the export directory's library name runs outside the image");
  }
  const uint8_t* functions = image(Read32(d + 28), functionCount * 4);
  const uint8_t* names = image(Read32(d + 32), nameCount * 4);
  const uint8_t* nameOrdinals = image(Read32(d + 36), nameCount * 2);
  if ((functionCount && !functions) || (nameCount && (!names || !nameOrdinals))) {
    return fail("the export tables lie outside the image");
  }
  std::vector<std::string> nameOf(functionCount);
  for (uint32_t i = 0; i < nameCount; ++i) {
    const uint16_t index = Read16(nameOrdinals + 2 * i);
    if (index >= functionCount) return fail("an export name points past the function table");
    if (!ReadText(image, Read32(names + 4 * i), &nameOf[index])) {
      return fail("an export name runs outside the image");
    }
  }
  for (uint32_t i = 0; i < functionCount; ++i) {
    Export e;
    e.rva = Read32(functions + 4 * i);
    if (e.rva == 0) continue;
    e.ordinal = base + i;
    e.name = nameOf[i];
    // A forwarder's address is its text, inside the export directory.
    if (e.rva >= directoryRva && e.rva - directoryRva < directorySize &&
        !ReadText(image, e.rva, &e.forwarder)) {
      return fail("a forwarder's text runs outside the image");
    }
    table.exports.push_back(e);
  }
  return table;
}

ImageBytes MappedImage(const uint8_t* base, uint32_t size) {
  return [base, size](uint32_t rva, uint32_t length) -> const uint8_t* {
    if (rva > size || length > size - rva) return nullptr;
    return base + rva;
  };
}

}  // namespace proxy
