#include "encoding/tests/conversion_cases.h"

#include <cstdio>

#include "encoding/code_pages.h"

namespace {

// Byte and unit strings with their exact length, zeros included.
template <size_t N>
constexpr std::string_view B(const char (&s)[N]) { return {s, N - 1}; }
template <size_t N>
constexpr std::u16string_view W(const char16_t (&s)[N]) { return {s, N - 1}; }

// 宋体 and 微 exist in GBK and Shift-JIS; 汉语 (simplified) only in GBK.
#define GBK_SONGTI "\xCB\xCE\xCC\xE5"
#define SJIS_SONGTI "\x91\x76\x91\xCC"
#define UTF8_SONGTI "\xE5\xAE\x8B\xE4\xBD\x93"
#define GBK_WEI "\xCE\xA2"
#define SJIS_WEI "\x94\xF7"
#define GBK_HANYU "\xBA\xBA\xD3\xEF"
#define UTF8_HANYU "\xE6\xB1\x89\xE8\xAF\xAD"

constexpr Conversion kToCodePage = Conversion::GbkToCodePage;
constexpr Conversion kToWide = Conversion::GbkToWide;
constexpr Conversion kSjis = Conversion::ShiftJisToWide;
constexpr Conversion kUtf8 = Conversion::Utf8ToGbk;

std::string Hex(std::string_view bytes) {
  std::string out;
  char digits[4];
  for (unsigned char b : bytes) {
    std::snprintf(digits, sizeof digits, "%02X ", b);
    out += digits;
  }
  return out.empty() ? "(empty)" : out;
}

std::string Hex(std::u16string_view units) {
  std::string out;
  char digits[8];
  for (char16_t u : units) {
    std::snprintf(digits, sizeof digits, "%04X ", static_cast<unsigned>(u));
    out += digits;
  }
  return out.empty() ? "(empty)" : out;
}

}  // namespace

const std::vector<ConversionCase>& ConversionCases() {
  static const std::vector<ConversionCase> cases = {
      // ASCII passes every conversion unchanged, whatever the target.
      {"ascii to 932", kToCodePage, B("MS Gothic 12"), 932, B("MS Gothic 12"), {}},
      {"ascii to 936", kToCodePage, B("MS Gothic 12"), 936, B("MS Gothic 12"), {}},
      {"ascii to 1252", kToCodePage, B("MS Gothic 12"), 1252, B("MS Gothic 12"), {}},
      {"ascii to 65001", kToCodePage, B("MS Gothic 12"), 65001, B("MS Gothic 12"), {}},
      {"ascii gbk to wide", kToWide, B("Arial"), 0, {}, W(u"Arial")},
      {"ascii sjis to wide", kSjis, B("Arial"), 0, {}, W(u"Arial")},
      {"ascii utf8 to gbk", kUtf8, B("MODE = 1 # x"), 0, B("MODE = 1 # x"), {}},

      // Empty text stays empty.
      {"empty to 932", kToCodePage, B(""), 932, B(""), {}},
      {"empty gbk to wide", kToWide, B(""), 0, {}, W(u"")},
      {"empty sjis to wide", kSjis, B(""), 0, {}, W(u"")},
      {"empty utf8 to gbk", kUtf8, B(""), 0, B(""), {}},

      // Chinese text in the code pages that hold it.
      {"gbk to 936 unchanged", kToCodePage, B(GBK_SONGTI GBK_HANYU), 936,
       B(GBK_SONGTI GBK_HANYU), {}},
      {"gbk to 932, shared characters", kToCodePage, B(GBK_SONGTI "," GBK_WEI), 932,
       B(SJIS_SONGTI "," SJIS_WEI), {}},
      {"gbk to 932, simplified characters", kToCodePage, B("a" GBK_HANYU "b"), 932, B("a??b"), {}},
      {"gbk to 65001", kToCodePage, B(GBK_SONGTI), 65001, B(UTF8_SONGTI), {}},
      {"gbk euro to 65001", kToCodePage, B("\x80"), 65001, B("\xE2\x82\xAC"), {}},
      {"gbk to wide", kToWide, B(GBK_SONGTI GBK_HANYU), 0, {}, W(u"宋体汉语")},
      {"sjis to wide", kSjis, B(SJIS_SONGTI), 0, {}, W(u"宋体")},
      {"utf8 to gbk", kUtf8, B(UTF8_SONGTI UTF8_HANYU), 0, B(GBK_SONGTI GBK_HANYU), {}},
      {"utf8 euro to gbk", kUtf8, B("\xE2\x82\xAC"), 0, B("\x80"), {}},

      // GBK bytes read as Shift-JIS: other characters, the ASCII stays.
      // CB CE are the half-width katakana ﾋ ﾎ in Shift-JIS.
      {"gbk bytes as sjis", kSjis, B("x" "\xCB\xCE" "y"), 0, {}, W(u"x\uFF8B\uFF8Ey")},

      // Characters GBK lacks become "?": Korean, an emoji (one per UTF-16
      // unit), a byte-order mark.
      {"utf8 hangul to gbk", kUtf8, B("a\xED\x95\x9C" "b"), 0, B("a?b"), {}},
      {"utf8 emoji to gbk", kUtf8, B("a\xF0\x9F\x98\x80" "b"), 0, B("a??b"), {}},
      {"utf8 bom to gbk", kUtf8, B("\xEF\xBB\xBF[GLOBAL]"), 0, B("?[GLOBAL]"), {}},
      // A line saved as GBK instead of UTF-8: ASCII kept, the rest replaced.
      {"gbk line as utf8", kUtf8, B("FONTNAME=" GBK_SONGTI), 0, B("FONTNAME=????"), {}},

      // A zero byte ends the zero-terminated conversions only.
      {"zero ends gbk to 932", kToCodePage, B("ab\0cd"), 932, B("ab"), {}},
      {"zero ends utf8 to gbk", kUtf8, B("ab\0cd"), 0, B("ab"), {}},
      {"zero kept gbk to wide", kToWide, B("a\0" GBK_SONGTI), 0, {}, W(u"a\0宋体")},
      {"zero kept sjis to wide", kSjis, B("a\0b"), 0, {}, W(u"a\0b")},
  };
  return cases;
}

std::string CheckConversionCase(const ConversionCase& c) {
  // The zero-terminated conversions get a terminated copy of the input.
  const std::string terminated(c.input);
  std::string narrow;
  std::u16string wide;
  bool isWide = false;
  switch (c.conversion) {
    case Conversion::GbkToCodePage:
      narrow = GbkToCodePage(terminated.c_str(), c.codePage);
      break;
    case Conversion::Utf8ToGbk:
      narrow = Utf8ToGbk(terminated.c_str());
      break;
    case Conversion::GbkToWide:
      wide = GbkToWide(c.input.data(), c.input.size());
      isWide = true;
      break;
    case Conversion::ShiftJisToWide:
      wide = ShiftJisToWide(c.input.data(), c.input.size());
      isWide = true;
      break;
  }
  if (isWide) {
    return wide == c.wide ? std::string() : "got " + Hex(wide) + "want " + Hex(c.wide);
  }
  return narrow == c.narrow ? std::string() : "got " + Hex(narrow) + "want " + Hex(c.narrow);
}
