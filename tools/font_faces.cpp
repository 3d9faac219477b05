/*
 * Reads a TrueType or OpenType font or collection straight from its bytes. FaceOffsets finds each
 * face's table directory, FindTable finds the name or cmap table through it, and ReadNames with
 * NameText turns the name records into UTF-8 strings that Preferred and ReadFontFaces put into
 * FontFace fields. SelectFaces then filters those faces by index, family or full name, while
 * FaceMapsSupplementary walks the file again to search one face's format 12 character map. Every
 * integer read goes through Read, which answers 0 out of range, so truncated data reads as zeros
 * that match no tag or format instead of reading past the bytes.
 */
#include "tools/font_faces.h"

#include <cstdint>

#include "encoding/unicode.h"

namespace fontfile {

namespace {

// Big-endian reads that answer 0 past the end: a short or damaged table
// then reads as empty, never beyond the bytes.
uint32_t Read(std::string_view bytes, size_t at, size_t width) {
  // The bound is checked as a subtraction after `at <= size`, so a huge `at` cannot wrap around.
  // Example: the bytes 01 02 read at 0 with width 2 give 0x0102.
  if (at > bytes.size() || bytes.size() - at < width) return 0;
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}
uint32_t U16(std::string_view bytes, size_t at) { return Read(bytes, at, 2); }
uint32_t U32(std::string_view bytes, size_t at) { return Read(bytes, at, 4); }

constexpr uint32_t Tag(const char (&t)[5]) {
  return static_cast<uint32_t>(t[0]) << 24 | static_cast<uint32_t>(t[1]) << 16 |
         static_cast<uint32_t>(t[2]) << 8 | static_cast<uint32_t>(t[3]);
}

// A table of the face whose table directory starts at `face`: its bytes, or
// empty.
std::string_view FindTable(std::string_view bytes, size_t face, uint32_t tag) {
  // A directory is a 12-byte header with the table count at +4, followed by 16-byte records of
  // tag, checksum, offset and length; the offset counts from the start of the file, not from the
  // face.
  const uint32_t count = U16(bytes, face + 4);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = face + 12 + i * 16;
    if (U32(bytes, record) != tag) continue;
    const uint32_t offset = U32(bytes, record + 8);
    const uint32_t length = U32(bytes, record + 12);
    // A matching record that points past the end makes the table empty rather than clipped; the
    // first record with the tag decides, and later duplicates are never looked at.
    if (offset > bytes.size() || bytes.size() - offset < length) return {};
    return bytes.substr(offset, length);
  }
  return {};
}

bool IsFaceStart(std::string_view bytes, size_t at) {
  const uint32_t version = U32(bytes, at);
  // Only the three sfnt versions pass, and at least one table is required, so an offset landing on
  // zeros or past the end is no face.
  return (version == 0x00010000 || version == Tag("OTTO") || version == Tag("true")) &&
         U16(bytes, at + 4) > 0;
}

// Offsets of the table directories: one for a font, one per face of a
// collection.
std::vector<size_t> FaceOffsets(std::string_view bytes) {
  std::vector<size_t> offsets;
  if (U32(bytes, 0) == Tag("ttcf")) {
    // The face count comes from the file, but the loop stops at the end of the offset array; the
    // size check below then turns such a truncated collection, like one with any bad face offset,
    // into no faces at all.
    const uint32_t count = U32(bytes, 8);
    for (uint32_t i = 0; i < count && 12 + i * 4 + 4 <= bytes.size(); ++i) {
      const uint32_t at = U32(bytes, 12 + i * 4);
      if (!IsFaceStart(bytes, at)) return {};
      offsets.push_back(at);
    }
    if (offsets.size() != count) return {};
  } else if (IsFaceStart(bytes, 0)) {
    offsets.push_back(0);
  }
  return offsets;
}

// A name string as UTF-8: UTF-16BE on the Unicode and Windows platforms,
// ASCII on the Macintosh one (other Macintosh text is left out).
std::string NameText(std::string_view raw, uint32_t platform) {
  std::string out;
  // Platform 1 text is kept only when every byte is ASCII; one byte at or above 0x80 empties the
  // whole string, and the caller drops empty texts.
  if (platform == 1) {
    for (char c : raw) {
      if (static_cast<uint8_t>(c) >= 0x80) return {};
      out.push_back(c);
    }
    return out;
  }
  std::u16string wide;
  // Bytes are paired big-endian into code units; an odd trailing byte is ignored.
  for (size_t i = 0; i + 1 < raw.size(); i += 2) wide.push_back(static_cast<char16_t>(U16(raw, i)));
  for (size_t i = 0; i < wide.size();) {
    const char32_t c = encoding::NextUtf16(wide.data(), wide.size(), &i);
    // A decoded value that is still a surrogate is skipped, so it never reaches the UTF-8.
    if (!encoding::IsSurrogate(c)) encoding::AppendUtf8(c, &out);
  }
  return out;
}

struct NameRecord {
  uint32_t platform, language, id;
  std::string text;
};

std::vector<NameRecord> ReadNames(std::string_view table) {
  std::vector<NameRecord> names;
  // Header: record count at 2, string storage offset at 4; each 12-byte record holds platform,
  // encoding, language, name id, length and an offset relative to that storage.
  const uint32_t count = U16(table, 2);
  const uint32_t strings = U16(table, 4);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = 6 + i * 12;
    const uint32_t platform = U16(table, record);
    const uint32_t id = U16(table, record + 6);
    const uint32_t length = U16(table, record + 8);
    const size_t offset = static_cast<size_t>(strings) + U16(table, record + 10);
    // Platform 2 and those above 3 are skipped, as is a string running past the table; the
    // encoding id at record + 2 is never consulted.
    if (platform > 3 || platform == 2 || offset > table.size() || table.size() - offset < length) {
      continue;
    }
    std::string text = NameText(table.substr(offset, length), platform);
    // Records whose text comes out empty are dropped, so an undecodable name never counts as a
    // family or full name.
    if (!text.empty()) names.push_back({platform, U16(table, record + 4), id, std::move(text)});
  }
  return names;
}

// The name shown for an id: Windows English first, then any Windows name,
// then the Macintosh and Unicode platforms.
std::string Preferred(const std::vector<NameRecord>& names, uint32_t id) {
  const struct {
    uint32_t platform;
    int language;  // -1: any
  } order[] = {{3, 0x409}, {3, -1}, {1, -1}, {0, -1}};
  for (const auto& o : order) {
    for (const NameRecord& n : names) {
      if (n.id == id && n.platform == o.platform &&
          (o.language < 0 || n.language == static_cast<uint32_t>(o.language))) {
        return n.text;
      }
    }
  }
  return {};
}

// ASCII only: the bytes of multibyte UTF-8 are left as they are, so non-Latin names must match
// exactly.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool IsIndex(const std::string& text) {
  // At most four digits, which keeps the std::stoi below from overflowing.
  if (text.empty() || text.size() > 4) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::vector<FontFace> ReadFontFaces(std::string_view bytes) {
  std::vector<FontFace> faces;
  const std::vector<size_t> offsets = FaceOffsets(bytes);
  for (size_t i = 0; i < offsets.size(); ++i) {
    const std::vector<NameRecord> names = ReadNames(FindTable(bytes, offsets[i], Tag("name")));
    FontFace face;
    // The index is the face's position among the directory offsets, the same numbering
    // FaceMapsSupplementary takes.
    face.index = static_cast<int>(i);
    // Name id 1 is the family and 2 the subfamily; id 4, gathered below along with every
    // language's family names, is the full name.
    face.family = Preferred(names, 1);
    face.style = Preferred(names, 2);
    for (const NameRecord& n : names) {
      if (n.id == 1) face.families.push_back(n.text);
      if (n.id == 4) face.fullNames.push_back(n.text);
    }
    faces.push_back(std::move(face));
  }
  return faces;
}

std::vector<FontFace> SelectFaces(const std::vector<FontFace>& faces, const std::string& selector) {
  if (selector.empty()) return faces;
  auto named = [&selector](const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      if (Lower(name) == Lower(selector)) return true;
    }
    return false;
  };
  std::vector<FontFace> byIndex, byFamily, byFullName;
  for (const FontFace& face : faces) {
    // IsIndex guards std::stoi, which throws on text that is no number. Example: the selector "1"
    // picks face 1 even when another face's family is named "1".
    if (IsIndex(selector) && std::stoi(selector) == face.index) byIndex.push_back(face);
    if (named(face.families)) byFamily.push_back(face);
    if (named(face.fullNames)) byFullName.push_back(face);
  }
  // An index match wins over names, and a family match over a full-name match; faces keep their
  // input order.
  if (!byIndex.empty()) return byIndex;
  if (!byFamily.empty()) return byFamily;
  return byFullName;
}

bool FaceMapsSupplementary(std::string_view bytes, int faceIndex, char32_t c) {
  const std::vector<size_t> offsets = FaceOffsets(bytes);
  if (faceIndex < 0 || static_cast<size_t>(faceIndex) >= offsets.size()) return false;
  const std::string_view cmap = FindTable(bytes, offsets[faceIndex], Tag("cmap"));
  // Header: encoding record count at 2; each 8-byte record is platform, encoding and a subtable
  // offset from the table's start.
  const uint32_t count = U16(cmap, 2);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = 4 + i * 8;
    const uint32_t platform = U16(cmap, record);
    const uint32_t encoding = U16(cmap, record + 2);
    const size_t sub = U32(cmap, record + 4);
    // Only Unicode-platform or Windows encoding 10 subtables of format 12 are searched; an offset
    // outside the table reads format 0 and is skipped.
    if (!((platform == 3 && encoding == 10) || platform == 0) || U16(cmap, sub) != 12) continue;
    // Format 12 keeps its group count at 12, then 12-byte groups of first code, last code and
    // starting glyph. A group past the table's end stops this subtable's scan, but later subtables
    // are still searched.
    const uint32_t groups = U32(cmap, sub + 12);
    for (uint32_t g = 0; g < groups; ++g) {
      const size_t group = sub + 16 + static_cast<size_t>(g) * 12;
      if (group + 12 > cmap.size()) break;
      const uint32_t first = U32(cmap, group);
      const uint32_t last = U32(cmap, group + 4);
      // The first group holding c decides; glyph 0 is the missing glyph, so a range mapping c to
      // it counts as not mapped. Example: first 0x1F600 starting at glyph 300 gives glyph 305 for
      // U+1F605.
      if (c >= first && c <= last) return U32(cmap, group + 8) + (c - first) != 0;
    }
  }
  return false;
}

}  // namespace fontfile
