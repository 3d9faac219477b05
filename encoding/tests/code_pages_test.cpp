#include "encoding/code_pages.h"

#include <gtest/gtest.h>

#include "encoding/tests/conversion_cases.h"

// The same table runs under Wine against the system's own tables
// (code_pages_wintest.cpp), so both backends answer alike.
TEST(CodePages, TableOfCases) {
  for (const ConversionCase& c : ConversionCases()) {
    EXPECT_EQ(CheckConversionCase(c), "") << c.name;
  }
}

// Malformed input is replaced and never stops the conversion (iconv only:
// how many replacements a broken sequence gives is the backend's choice).
TEST(CodePages, MalformedInputIsReplacedAndConversionGoesOn) {
  EXPECT_EQ(Utf8ToGbk("a\xC3(b\xE4\xB8"), "a?(b??");
  EXPECT_EQ(GbkToWide("\xFF" "A\x81", 3), u"\uFFFD" u"A\uFFFD");
  EXPECT_EQ(WideToCodePage(u"a\xD800" u"b\xDC00", kCodePageGbk), "a?b?");
}
