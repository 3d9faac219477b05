/*
 * Tests ExplainFontRequest, which turns a settings text and one font request into an explanation
 * with one block per font hook. Each test cuts out one hook's block with Block and looks for the
 * "before -> after" arrows of the values that hook changes. Every test starts from the same Gothic
 * request: height -28, width 0, weight 400.
 */
#include "tools/checker/explain.h"

#include <gtest/gtest.h>

namespace {

ExplainRequest GothicRequest() {
  ExplainRequest r;
  r.height = -28;
  r.width = 0;
  r.weight = 400;
  r.faceUtf8 = "ＭＳ ゴシック";
  return r;
}

// The block of one hook in the explanation.
std::string Block(const std::string& text, const std::string& hook) {
  // A block starts at "<hook> (MODE", so asking for "CreateFontA" cannot match
  // "CreateFontIndirectA (MODE". It ends before the next line that starts with CreateFont, or at
  // the end of the text. A hook that does not appear gives an empty block, so every find on it
  // fails.
  const size_t start = text.find(hook + " (MODE");
  if (start == std::string::npos) return "";
  const size_t end = text.find("\nCreateFont", start + 1);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

TEST(Explain, EachHookShowsWhatReachesTheSystem) {
  const std::string ini =
      "[GLOBAL]\nMODE=3\n[FONT]\nCHANGEFONT=1\nFONTNAME=SimHei\nCHANGECHARSET=1\n"
      "HeightScaleFactor=150\nScaleFactor=12\n";
  const std::string text = ExplainFontRequest(ini, GothicRequest());
  const std::string a = Block(text, "CreateFontA");
  // HeightScaleFactor=150 turns -28 into -42, and CHANGECHARSET=1 turns charset 128 into 134.
  EXPECT_NE(a.find("height -28 -> -42"), std::string::npos) << a;
  EXPECT_NE(a.find("charset 128 -> 134"), std::string::npos) << a;
  EXPECT_NE(a.find("face \"ＭＳ ゴシック\" -> \"SimHei\""), std::string::npos) << a;
  EXPECT_NE(a.find("| Change Font: Sucessful!"), std::string::npos) << a;
  // The record hooks scale in tenths; CreateFontIndirectW is not hooked by MODE 3.
  const std::string ia = Block(text, "CreateFontIndirectA");
  // ScaleFactor=12 counts in tenths: 28 x 12 / 10 = 33.6, which shows as -33.
  EXPECT_NE(ia.find("height -28 -> -33"), std::string::npos) << ia;
  const std::string iw = Block(text, "CreateFontIndirectW");
  EXPECT_NE(iw.find("not hooked under this file's MODE"), std::string::npos) << iw;
}

TEST(Explain, WideHooksReadANonAsciiNameAsShiftJis) {
  // 黑体 held as GBK and read as Shift-JIS: not the face the translator wrote.
  const std::string ini = "[GLOBAL]\nMODE=1\n[FONT]\nCHANGEFONT=1\nFONTNAME=黑体\n";
  const std::string w = Block(ExplainFontRequest(ini, GothicRequest()), "CreateFontW");
  EXPECT_NE(w.find("-> \"ｺﾚﾌ"), std::string::npos) << w;
  EXPECT_EQ(w.find("\"黑体\""), std::string::npos) << w;
}

TEST(Explain, ConditionVerdictDecidesTheChange) {
  const std::string ini =
      "[GLOBAL]\nMODE=1\n[FONT]\nConditCHANGEFONT=1\nCHANGEFONT=1\nFONTNAME=SimHei\n"
      "[ConditCHANGEFONT]\nCHEIGHT=-20\n";
  ExplainRequest r = GothicRequest();
  std::string a = Block(ExplainFontRequest(ini, r), "CreateFontA");
  EXPECT_NE(a.find("does not match"), std::string::npos) << a;
  // A face that is left alone ends its line without an arrow.
  EXPECT_NE(a.find("face \"ＭＳ ゴシック\"\n"), std::string::npos) << a;
  EXPECT_NE(a.find("| -1FONT NOT CHANGE!"), std::string::npos) << a;  // the condition face, then the line
  // At the condition's own height the request matches, and FONTNAME takes over.
  r.height = -20;
  a = Block(ExplainFontRequest(ini, r), "CreateFontA");
  EXPECT_NE(a.find("the request matches"), std::string::npos) << a;
  EXPECT_NE(a.find("-> \"SimHei\""), std::string::npos) << a;
}
