/*
 * Checks ReadExportTable against export directories written by hand into a zeroed 0x1000-byte
 * buffer. ImageBuilder lays out the directory's fields, tables and texts, and Read hands the bytes
 * to the reader as a mapped image. The tests cover names, ordinals and forwarders, an image
 * without exports, and damaged tables. Each fault must give its own error text and an empty export
 * list.
 */
#include "proxy/export_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using proxy::Export;
using proxy::ExportTable;

// An image of 0x1000 bytes with an export directory at 0x100 (0x300 bytes
// long, forwarder texts inside it):
//   0x100 directory, 0x140 function table, 0x180 name pointers,
//   0x1C0 name ordinals, 0x200 texts (library name, names, forwarder).
struct ImageBuilder {
  // Zeroed, so any field Build does not write reads as zero.
  std::string bytes = std::string(0x1000, '\0');
  // The first ordinal: row i gets ordinal base + i.
  uint32_t base = 1;
  struct Row {
    std::string name;  // empty: by ordinal only
    uint32_t rva;      // 0: an unused ordinal
  };
  std::vector<Row> rows;
  std::string library = "winmm.dll";

  // Little-endian, as the export directory stores its fields.
  void Put32(uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  }
  void Put16(uint32_t at, uint16_t v) {
    bytes[at] = static_cast<char>(v);
    bytes[at + 1] = static_cast<char>(v >> 8);
  }
  uint32_t text = 0x200;
  // Appends a NUL-terminated text after the previous one and returns its RVA. The library name is
  // written first, so it lands at 0x200.
  uint32_t Text(const std::string& s) {
    const uint32_t at = text;
    bytes.replace(at, s.size() + 1, s + '\0');
    text += static_cast<uint32_t>(s.size()) + 1;
    return at;
  }
  // Writes the directory's name RVA (12), ordinal base (16), function count (20), name count (24)
  // and the three table RVAs (28, 32, 36).
  std::string Build() {
    Put32(0x100 + 12, Text(library));
    Put32(0x100 + 16, base);
    Put32(0x100 + 20, static_cast<uint32_t>(rows.size()));
    uint32_t named = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      // A forwarder row's RVA points at a text inside the directory's range. That placement alone
      // is what makes the reader treat it as a forwarder.
      const uint32_t rva = rows[i].rva == kForwarder ? Text("kernel32.VerLanguageNameA") : rows[i].rva;
      Put32(0x140 + 4 * static_cast<uint32_t>(i), rva);
      // Unnamed rows get no entry in the name tables, so those tables stay packed and `named`
      // counts only named rows.
      if (rows[i].name.empty()) continue;
      Put32(0x180 + 4 * named, Text(rows[i].name));
      // The name ordinal is the row's index into the function table, not the biased ordinal.
      Put16(0x1C0 + 2 * named, static_cast<uint16_t>(i));
      ++named;
    }
    Put32(0x100 + 24, named);
    Put32(0x100 + 28, 0x140);
    Put32(0x100 + 32, 0x180);
    Put32(0x100 + 36, 0x1C0);
    return bytes;
  }
  // A marker RVA, never written as is; Build swaps it for the forwarder text's RVA.
  static constexpr uint32_t kForwarder = 0xFFFFFFFF;
};

// The defaults match the directory ImageBuilder lays out at 0x100, 0x300 bytes long.
ExportTable Read(const std::string& image, uint32_t directory = 0x100, uint32_t size = 0x300) {
  return proxy::ReadExportTable(
      proxy::MappedImage(reinterpret_cast<const uint8_t*>(image.data()),
                         static_cast<uint32_t>(image.size())),
      directory, size);
}

TEST(ExportTable, NamesOrdinalsAndForwarders) {
  ImageBuilder b;
  b.base = 2;
  // With base 2 the rows take ordinals 2 to 5; ordinal 4 has RVA 0 and so is unused.
  b.rows = {{"", 0x800}, {"PlaySoundA", 0x810}, {"", 0}, {"VerLanguageNameA", ImageBuilder::kForwarder}};
  const ExportTable t = Read(b.Build());
  ASSERT_EQ(t.error, "");
  EXPECT_EQ(t.library, "winmm.dll");
  ASSERT_EQ(t.exports.size(), 3u);  // the unused ordinal 4 is left out
  EXPECT_EQ(t.exports[0].ordinal, 2u);
  EXPECT_EQ(t.exports[0].name, "");
  EXPECT_EQ(t.exports[0].rva, 0x800u);
  EXPECT_EQ(t.exports[1].ordinal, 3u);
  EXPECT_EQ(t.exports[1].name, "PlaySoundA");
  EXPECT_EQ(t.exports[1].forwarder, "");
  EXPECT_EQ(t.exports[2].ordinal, 5u);
  EXPECT_EQ(t.exports[2].forwarder, "kernel32.VerLanguageNameA");
}

TEST(ExportTable, NoExportDirectoryIsAnEmptyTable) {
  // A directory RVA and size of zero stand for an image without exports.
  const ExportTable t = Read(std::string(0x1000, '\0'), 0, 0);
  EXPECT_EQ(t.error, "");
  EXPECT_TRUE(t.exports.empty());
}

struct Damage {
  const char* name;
  std::function<void(ImageBuilder&, std::string&)> apply;
  const char* error;
};

// Every case must give exactly its error text, with no exports left in the table.
TEST(ExportTable, DamagedTablesAreRefusedWithoutReadingOutside) {
  const Damage kCases[] = {
      {"directory past the end", [](ImageBuilder&, std::string& b) { b.resize(0x120); },
       "the export directory lies outside the image"},
      {"library name unterminated",
       [](ImageBuilder&, std::string& b) { b.replace(0x200, b.size() - 0x200, std::string(b.size() - 0x200, 'x')); },
       "the export directory's library name runs outside the image"},
      {"function table outside",
       [](ImageBuilder& i, std::string& b) {
         // `apply` runs after Build. Copying the image into the builder lets Put32 and Put16 edit
         // it before it is copied back out.
         i.bytes = b;
         i.Put32(0x100 + 28, 0xFFF0);
         b = i.bytes;
       },
       "the export tables lie outside the image"},
      {"name ordinal past the functions",
       [](ImageBuilder& i, std::string& b) {
         i.bytes = b;
         i.Put16(0x1C0, 7);
         b = i.bytes;
       },
       "an export name points past the function table"},
      {"a million exports",
       [](ImageBuilder& i, std::string& b) {
         i.bytes = b;
         // A function count far above the 1<<20 bound the next two cases probe.
         i.Put32(0x100 + 20, 0x7FFFFFFF);
         b = i.bytes;
       },
       "the export directory counts more exports than any DLL has"},
      {"one name more than the bound",
       [](ImageBuilder& i, std::string& b) {
         i.bytes = b;
         // 1<<20 + 1 names is refused by the count check alone.
         i.Put32(0x100 + 24, (1u << 20) + 1);
         b = i.bytes;
       },
       "the export directory counts more exports than any DLL has"},
      {"as many functions as the bound: counted, then looked for",
       [](ImageBuilder& i, std::string& b) {
         i.bytes = b;
         // Exactly 1<<20 functions passes the count, but the 4 MiB function table at 0x140 lies
         // far past the 0x1000-byte image.
         i.Put32(0x100 + 20, 1u << 20);
         b = i.bytes;
       },
       "the export tables lie outside the image"},
      {"an export name unterminated at the image's end",
       [](ImageBuilder& i, std::string& b) {
         i.bytes = b;
         // The last four bytes of the image hold "Play" with no room for its NUL.
         i.Put32(0x180, 0xFFC);
         i.bytes.replace(0xFFC, 4, "Play");
         b = i.bytes;
       },
       "an export name runs outside the image"},
      {"an export name pointing past the image",
       [](ImageBuilder& i, std::string& b) {
         i.bytes = b;
         // 0x1000 equals the image size, so the name starts just past the last byte.
         i.Put32(0x180, 0x1000);
         b = i.bytes;
       },
       "an export name runs outside the image"},
  };
  // Each case starts from a fresh image with a single named export.
  for (const Damage& d : kCases) {
    ImageBuilder b;
    b.rows = {{"timeGetTime", 0x800}};
    std::string image = b.Build();
    d.apply(b, image);
    const ExportTable t = Read(image);
    EXPECT_EQ(t.error, d.error) << d.name;
    EXPECT_TRUE(t.exports.empty()) << d.name;
  }
}

// A forwarder is a text inside the export directory; one that reaches the
// image's end without its NUL is refused, one ending just before it is read.
TEST(ExportTable, AForwarderRunningOutOfTheImageIsRefused) {
  for (const bool terminated : {false, true}) {
    ImageBuilder b;
    // RVA 0x80 lies below the directory's start at 0x100, so it is code; 0xFF0 lies inside the
    // directory.
    b.rows = {{"timeGetTime", 0x80}, {"VerLanguageNameA", 0xFF0}};
    std::string image = b.Build();
    // Fills 0xFF0 to 0xFFF: sixteen letters with no NUL, or fourteen letters and two NULs.
    image.replace(0xFF0, 16, terminated ? std::string("kernel32.VerLa\0\0", 16)
                                        : std::string("kernel32.VerLang"));
    // The directory reaches the image's end, so 0xFF0 is a forwarder.
    const ExportTable t = Read(image, 0x100, 0xF00);
    if (terminated) {
      ASSERT_EQ(t.error, "");
      ASSERT_EQ(t.exports.size(), 2u);
      EXPECT_EQ(t.exports[1].forwarder, "kernel32.VerLa");
    } else {
      EXPECT_EQ(t.error, "a forwarder's text runs outside the image");
      EXPECT_TRUE(t.exports.empty());
    }
  }
}

}  // namespace
