/*
 * Checks the CP1250 conversions byte by byte, in both directions, against the system's iconv
 * converter, and checks the text-to-UTF-8 form, including a null string.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include "common/code_page.h"

namespace {

// The system's own converter is the reference for the game's code page.
TEST(CodePage1250, MatchesTheSystemsCp1250) {
  iconv_t cd = iconv_open("UTF-32LE", "CP1250");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 0x20; b <= 0xFF; ++b) {
    char in[1] = {static_cast<char>(b)};
    uint32_t out = 0;
    char* inp = in;
    char* outp = reinterpret_cast<char*>(&out);
    size_t in_left = 1, out_left = 4;
    // Clears the converter's state so that each byte converts on its own, whatever the previous
    // call did.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool assigned = iconv(cd, &inp, &in_left, &outp, &out_left) != static_cast<size_t>(-1);
    SCOPED_TRACE(b);
    // A byte the system converter rejects has no character in the page, so the game's table must
    // give the replacement character.
    if (!assigned) {
      EXPECT_EQ(cp1250_to_unicode(static_cast<unsigned char>(b)), 0xFFFDu);
      continue;
    }
    EXPECT_EQ(cp1250_to_unicode(static_cast<unsigned char>(b)), out);
    EXPECT_EQ(cp1250_from_unicode(out), b);
  }
  iconv_close(cd);
  EXPECT_EQ(cp1250_from_unicode(0x0416), -1);  // Cyrillic, not in the page
  EXPECT_EQ(cp1250_from_unicode(0xFFFD), -1);
}

TEST(CodePage1250, HungarianTextToUtf8) {
  EXPECT_EQ(cp1250_to_utf8("\xF5\xFB\xD5\xDB \xE1"), "\xC5\x91\xC5\xB1\xC5\x90\xC5\xB0 \xC3\xA1");
  EXPECT_EQ(cp1250_to_utf8(nullptr), "");
}

}  // namespace
