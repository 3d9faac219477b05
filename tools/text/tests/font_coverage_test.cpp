/*
 * Builds small font and collection files in memory, checks face listing, name reading and 32-bit
 * character map lookups on them, including every cut-short prefix, then checks face selection,
 * per-face coverage and declared code pages on two installed fonts. Put and Utf16Be write the
 * big-endian fields; SmallCollection places two SmallFont copies at the offsets its header gives.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "tools/font_coverage.h"
#include "tools/text/tests/installed_fonts.h"
#include "tools/font_faces.h"
#include "tools/tool_io.h"

namespace fontfile {
namespace {

using installed_fonts::kDejaVu;
using installed_fonts::kWqy;

// Writes the low `width` bytes of `value`, most significant first: 0x1234 with width 2 gives 12
// 34, with width 4 it gives 00 00 12 34.
void Put(std::string* out, uint32_t value, int width) {
  for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
    out->push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

// Each UTF-16 unit becomes two bytes, so "Test Face" takes 18 bytes and 测试 takes 4, which is why
// the Chinese string sits at offset 18.
std::string Utf16Be(const std::u16string& text) {
  std::string out;
  for (char16_t u : text) Put(&out, u, 2);
  return out;
}

// A font of two tables at `base` in its file: a name table with an English
// and a Chinese family name, and a 32-bit character map with the groups
// U+20000-U+20002 (glyphs 5-7) and U+2A6D6 (glyph 0: not mapped).
std::string SmallFont(size_t base) {
  std::string name;
  const std::string english = Utf16Be(u"Test Face");
  const std::string chinese = Utf16Be(u"测试");
  // Name table header: format 0, two records, strings from byte 30, after the 6-byte header and
  // two 12-byte records.
  Put(&name, 0, 2), Put(&name, 2, 2), Put(&name, 6 + 2 * 12, 2);
  for (const auto& [language, text, offset] :
       {std::tuple{0x409u, english, 0u}, std::tuple{0x804u, chinese, 18u}}) {
    // Each record: platform 3, encoding 1, the language, name ID 1, then the string's length and
    // its offset within the string area.
    Put(&name, 3, 2), Put(&name, 1, 2), Put(&name, language, 2), Put(&name, 1, 2);
    Put(&name, static_cast<uint32_t>(text.size()), 2), Put(&name, offset, 2);
  }
  name += english + chinese;
  std::string cmap;
  Put(&cmap, 0, 2), Put(&cmap, 1, 2);
  // One encoding record (platform 3, encoding 10) whose subtable starts at byte 12, after the
  // 4-byte header and this 8-byte record.
  Put(&cmap, 3, 2), Put(&cmap, 10, 2), Put(&cmap, 12, 4);
  // Subtable header: format 12, reserved, length 40 (16 bytes of header and two 12-byte groups),
  // language 0; the group count follows.
  Put(&cmap, 12, 2), Put(&cmap, 0, 2), Put(&cmap, 16 + 2 * 12, 4), Put(&cmap, 0, 4);
  Put(&cmap, 2, 4);
  Put(&cmap, 0x20000, 4), Put(&cmap, 0x20002, 4), Put(&cmap, 5, 4);
  // The second group maps its one character to glyph 0, which the test expects to count as not
  // mapped.
  Put(&cmap, 0x2A6D6, 4), Put(&cmap, 0x2A6D6, 4), Put(&cmap, 0, 4);

  std::string font;
  Put(&font, 0x00010000, 4), Put(&font, 2, 2), Put(&font, 0, 4), Put(&font, 0, 2);
  // Table offsets count from the start of the whole file, so `base` is added: the 12-byte header
  // and two 16-byte table records come first, then the character map, then the name table.
  const size_t data = base + 12 + 2 * 16;
  Put(&font, 0x636D6170, 4), Put(&font, 0, 4), Put(&font, static_cast<uint32_t>(data), 4);
  Put(&font, static_cast<uint32_t>(cmap.size()), 4);
  Put(&font, 0x6E616D65, 4), Put(&font, 0, 4);
  Put(&font, static_cast<uint32_t>(data + cmap.size()), 4);
  Put(&font, static_cast<uint32_t>(name.size()), 4);
  return font + cmap + name;
}

std::string SmallCollection() {
  std::string ttc = "ttcf";
  // Collection header: version, two fonts, the first at 20 (12 bytes of header plus two 4-byte
  // offsets); the second offset is known once the first font's size is.
  Put(&ttc, 0x00010000, 4), Put(&ttc, 2, 4), Put(&ttc, 20, 4);
  const std::string first = SmallFont(20);
  Put(&ttc, static_cast<uint32_t>(20 + first.size()), 4);
  return ttc + first + SmallFont(20 + first.size());
}

TEST(FontFaces, ReadsFacesAndNamesOfFontsAndCollections) {
  const std::vector<FontFace> faces = ReadFontFaces(SmallCollection());
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[1].index, 1);
  EXPECT_EQ(faces[1].family, "Test Face");
  EXPECT_EQ(faces[1].families, (std::vector<std::string>{"Test Face", "测试"}));

  const std::string font = SmallFont(0);
  EXPECT_TRUE(FaceMapsSupplementary(font, 0, 0x20000));
  EXPECT_TRUE(FaceMapsSupplementary(font, 0, 0x20002));
  EXPECT_FALSE(FaceMapsSupplementary(font, 0, 0x20003));
  // U+2A6D6 lies inside a group but maps to glyph 0; face 1 does not exist in a single font.
  EXPECT_FALSE(FaceMapsSupplementary(font, 0, 0x2A6D6));
  EXPECT_FALSE(FaceMapsSupplementary(font, 1, 0x20000));
  EXPECT_TRUE(FaceMapsSupplementary(SmallCollection(), 1, 0x20001));

  // Cut anywhere, or not a font at all: no face, and nothing read past the
  // bytes (the sanitizers watch).
  const std::string ttc = SmallCollection();
  for (size_t cut = 0; cut < ttc.size(); ++cut) {
    const std::string part = ttc.substr(0, cut);
    for (const FontFace& face : ReadFontFaces(part)) EXPECT_LE(face.family.size(), 9u);
    // No family read from a prefix may exceed the 9 bytes of "Test Face"; the lookup's result is
    // ignored, it only has to stay within the bytes.
    FaceMapsSupplementary(part, 1, 0x20001);
  }
  EXPECT_TRUE(ReadFontFaces("not really a font").empty());
}

TEST(FontFaces, SelectsByIndexThenFamilyThenFullName) {
  ASSERT_TRUE(installed_fonts::Installed(kWqy));
  std::string bytes;
  ASSERT_EQ(toolio::ReadWholeFile(kWqy, &bytes), toolio::FileRead::Ok);
  const std::vector<FontFace> faces = ReadFontFaces(bytes);
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[0].family, "WenQuanYi Micro Hei");
  EXPECT_EQ(faces[1].family, "WenQuanYi Micro Hei Mono");
  EXPECT_EQ(faces[1].style, "Regular");
  const struct {
    std::string selector;
    std::vector<int> indexes;
  } cases[] = {
      {"", {0, 1}},
      {"1", {1}},
      {"2", {}},
      // Face 1 has this as a full name too: the family comes first.
      {"wenquanyi micro hei", {0}},
      {"文泉驿等宽微米黑", {1}},
      {"文泉驛微米黑", {0}},
      {"SimSun", {}},
  };
  for (const auto& c : cases) {
    std::vector<int> indexes;
    for (const FontFace& face : SelectFaces(faces, c.selector)) indexes.push_back(face.index);
    EXPECT_EQ(indexes, c.indexes) << c.selector;
  }
}

TEST(FontCoverage, TheFontsCharactersAsFreeTypeReadsThem) {
  ASSERT_TRUE(installed_fonts::Installed(kWqy));
  ASSERT_TRUE(installed_fonts::Installed(kDejaVu));
  const std::vector<char32_t> wanted = {U'A', U'你', U'あ', U'〜', char32_t{0x20000}};
  const FontCoverage wqy = CheckFontCoverage(kWqy, "", wanted);
  ASSERT_EQ(wqy.status, CoverageStatus::Ok);
  ASSERT_EQ(wqy.selected.size(), 2u);
  for (const FaceCoverage& f : wqy.selected) {
    // Both faces of the collection lack the same two wanted characters, in the order they were
    // wanted.
    EXPECT_EQ(f.lacking, (std::vector<char32_t>{U'〜', char32_t{0x20000}}));
  }
  const FontCoverage dejavu = CheckFontCoverage(kDejaVu, "DejaVu Sans", wanted);
  ASSERT_EQ(dejavu.status, CoverageStatus::Ok);
  ASSERT_EQ(dejavu.selected.size(), 1u);
  EXPECT_EQ(dejavu.selected[0].face.style, "Book");
  EXPECT_EQ(dejavu.selected[0].lacking,
            (std::vector<char32_t>{U'你', U'あ', U'〜', char32_t{0x20000}}));

  // "3" names a face the file lacks; the other two fail on the file itself: a missing path and a
  // readable file that is not a font.
  EXPECT_EQ(CheckFontCoverage(kDejaVu, "3", wanted).status, CoverageStatus::NoSuchFace);
  EXPECT_EQ(CheckFontCoverage("/no/such.ttf", "", wanted).status, CoverageStatus::CannotRead);
  EXPECT_EQ(CheckFontCoverage("/etc/hostname", "", wanted).status, CoverageStatus::NotAFont);
}

// The code pages the OS/2 table declares, which GDI's font mapper weighs
// against a font's character set.
TEST(FontCoverage, TheCodePagesEachFaceDeclares) {
  ASSERT_TRUE(installed_fonts::Installed(kWqy));
  ASSERT_TRUE(installed_fonts::Installed(kDejaVu));
  const FontCoverage wqy = CheckFontCoverage(kWqy, "", {});
  ASSERT_EQ(wqy.selected.size(), 2u);
  for (const FaceCoverage& f : wqy.selected) {
    EXPECT_TRUE(f.codePages.known);
    EXPECT_TRUE(f.codePages.Declares(932));
    EXPECT_TRUE(f.codePages.Declares(936));
  }
  const FontCoverage dejavu = CheckFontCoverage(kDejaVu, "DejaVu Sans", {});
  ASSERT_EQ(dejavu.selected.size(), 1u);
  EXPECT_TRUE(dejavu.selected[0].codePages.known);
  EXPECT_TRUE(dejavu.selected[0].codePages.Declares(1252));
  EXPECT_FALSE(dejavu.selected[0].codePages.Declares(932));
  EXPECT_FALSE(dejavu.selected[0].codePages.Declares(936));

  // The bits of the table, as the faces' files name them.
  const struct {
    uint32_t range1;
    unsigned codePage;
    bool declared;
  } bits[] = {{1u << 17, 932, true}, {1u << 18, 936, true}, {1u << 20, 950, true},
              {1u << 17, 936, false}, {~0u, 437, false}};
  // Code page 437 answers false even with every bit of range1 set, so it is not one of range1's
  // bits.
  for (const auto& b : bits) {
    FaceCodePages pages;
    pages.known = true;
    pages.range1 = b.range1;
    EXPECT_EQ(pages.Declares(b.codePage), b.declared) << b.codePage;
  }
}

}  // namespace
}  // namespace fontfile
