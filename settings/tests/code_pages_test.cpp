/*
 * Checks that ASCII text passes both conversions unchanged.
 */
#include "settings/code_pages.h"

#include <gtest/gtest.h>

TEST(CodePages, AsciiUnchanged) {
  EXPECT_EQ(GbkToCodePage("abc", 932), "abc");
  EXPECT_EQ(Utf8ToGbk("abc"), "abc");
}
