/*
 * Checks the shared text, number, random and file helpers against tables of inputs and expected
 * results, including null pointers, empty and overlong texts, and out-of-range numbers. Helpers
 * that return text in fixed buffers are checked for being cut at the buffer size and for nesting.
 * The file tests reach files through game paths with backslashes and any letter case.
 */
#include "common/text_utils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "common/path_map.h"
#include "common/random.h"
#include "common/tests/game_tree.h"

namespace {

// The second copy must zero everything after "ab", so stale bytes of the longer first text cannot
// show through.
TEST(StrCopyPad, PadsWithZerosAndClearsOldText) {
  char field[255];
  std::memset(field, 'x', sizeof field);
  str_copy_pad("a longer text that was here before", field, sizeof field);
  str_copy_pad("ab", field, sizeof field);
  EXPECT_EQ(field[0], 'a');
  EXPECT_EQ(field[1], 'b');
  for (size_t i = 2; i < sizeof field; ++i) ASSERT_EQ(field[i], '\0') << i;
}

// With a field of 8, the source is cut to 7 characters plus a zero, and the guard bytes from 8 on
// prove that nothing is written past the given size. A null source zeroes all 8 bytes.
TEST(StrCopyPad, OverlongSourceIsCutInsideTheField) {
  char block[16];
  std::memset(block, '#', sizeof block);
  str_copy_pad("0123456789", block, 8);
  EXPECT_STREQ(block, "0123456");
  for (size_t i = 8; i < sizeof block; ++i) EXPECT_EQ(block[i], '#') << "written past the field at " << i;
  str_copy_pad(block, block, 8);  // onto itself
  EXPECT_STREQ(block, "0123456");
  str_copy_pad(nullptr, block, 8);
  EXPECT_EQ(std::memcmp(block, "\0\0\0\0\0\0\0\0", 8), 0);
}

// The last case shows that a null argument is taken as empty text.
TEST(StrConcat, JoinsTwoToEightTexts) {
  EXPECT_STREQ(str_concat("a", "b"), "ab");
  EXPECT_STREQ(str_concat("a", "b", "c"), "abc");
  EXPECT_STREQ(str_concat("a", "b", "c", "d"), "abcd");
  EXPECT_STREQ(str_concat("a", "b", "c", "d", "e"), "abcde");
  EXPECT_STREQ(str_concat("a", "b", "c", "d", "e", "f"), "abcdef");
  EXPECT_STREQ(str_concat("a", "b", "c", "d", "e", "f", "g"), "abcdefg");
  EXPECT_STREQ(str_concat("a", "b", "c", "d", "e", "f", "g", "h"), "abcdefgh");
  EXPECT_STREQ(str_concat("models\\", nullptr, ".ms3d"), "models\\.ms3d");
}

TEST(StrConcat, NestedResultsKeepTheirText) {
  // Each text-returning function has its own buffer, and a result may be fed
  // back into its own function.
  EXPECT_STREQ(str_concat("lap ", int_to_text(-7), " of ", "3"), "lap -7 of 3");
  EXPECT_STREQ(str_concat(str_concat("a", "b"), "c"), "abc");
  EXPECT_STREQ(str_concat("x", str_concat("a", "b")), "xab");
  EXPECT_STREQ(va_format("%s/%s", va_format("%d", 1), "2"), "1/2");
  EXPECT_STREQ(str_concat(float_to_text(2.5), va_format("%d", 4)), "2.54");
}

// Two 3000-character texts overflow the buffer, so the result is cut to exactly kConcatBufferSize
// - 1 characters. va_format cuts the same way at kFormatBufferSize.
TEST(StrConcat, LongResultsAreCutAtTheBuffer) {
  const std::string big(3000, 'z');
  const char* r = str_concat(big.c_str(), big.c_str(), "tail");
  EXPECT_EQ(std::strlen(r), kConcatBufferSize - 1);
  const std::string bigger(3000, 'q');
  EXPECT_EQ(std::strlen(va_format("%s%s", bigger.c_str(), bigger.c_str())), kFormatBufferSize - 1);
  EXPECT_STREQ(va_format("%s %d %.2f", "time", 42, 1.5), "time 42 1.50");
}

TEST(IntToText, Table) {
  struct Case { int32_t value; const char* text; } cases[] = {
      {0, "0"}, {-7, "-7"}, {120, "120"}, {1000000, "1000000"},
      {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"},
  };
  for (const auto& c : cases) EXPECT_STREQ(int_to_text(c.value), c.text) << c.value;
}

// The cases pin the format: up to 15 significant digits, a trailing point on whole numbers
// ("12."), three-digit exponents, and exponent form from 1e15 while 1e14 stays plain. 0.05 already
// takes the exponent form while 0.5 does not.
TEST(FloatToText, Table) {
  struct Case { double value; const char* text; } cases[] = {
      {2.5, "2.5"},
      {12.0, "12."},
      {0.001, "1.e-003"},
      {0.0, "0."},
      {0.5, "0.5"},
      {0.05, "5.e-002"},
      {-7.25, "-7.25"},
      {1.0 / 3.0, "0.333333333333333"},
      {100000000000000.0, "100000000000000."},
      {1e15, "1.e+015"},
      {123456789012345678.0, "1.23456789012346e+017"},
      {2e-300, "2.e-300"},
      {0.1f, "0.100000001490116"},  // a float setting widened to double
      {INFINITY, "inf"},
      {-INFINITY, "-inf"},
      {NAN, "nan"},
  };
  for (const auto& c : cases) EXPECT_STREQ(float_to_text(c.value), c.text) << c.value;
}

// Fifteen significant digits are more than any float needs, so each value, infinity included, must
// come back unchanged.
TEST(FloatToText, ReadsBackThroughStrToFloat) {
  for (float v : {0.0f, 1.0f, -2.5f, 0.001f, 3.14159f, 1e20f, -1e-20f, 45.0f, INFINITY}) {
    EXPECT_EQ(str_to_float(float_to_text(v)), v) << float_to_text(v);
  }
}

// Parsing stops at the first character that cannot continue a decimal integer, so "12.9" gives 12
// and "0x1A" gives 0. Values past the int32 range clamp to its ends instead of wrapping.
TEST(StrToInt, FollowsAtolRules) {
  struct Case { const char* text; int32_t value; } cases[] = {
      {"42", 42}, {"  -12abc", -12}, {"+5", 5}, {"\t\n 7", 7}, {"abc", 0}, {"", 0},
      {"- 3", 0}, {"0x1A", 0}, {"12.9", 12}, {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN}, {"-99999999999999999999", INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(str_to_int(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(str_to_int(nullptr), 0);
}

// Overflow gives a signed infinity and underflow gives zero, as "1e999" and "1e-999" show.
TEST(StrToFloat, FollowsAtofRules) {
  struct Case { const char* text; float value; } cases[] = {
      {"1.5", 1.5f}, {" -0.25x", -0.25f}, {"1.5e2", 150.0f}, {".5", 0.5f}, {"+3", 3.0f},
      {"abc", 0.0f}, {"", 0.0f}, {"7.", 7.0f}, {"1e999", INFINITY}, {"-1e999", -INFINITY},
      {"1e-999", 0.0f}, {"inf", INFINITY},
  };
  for (const auto& c : cases) EXPECT_EQ(str_to_float(c.text), c.value) << '"' << c.text << '"';
  EXPECT_TRUE(std::isnan(str_to_float("nan")));
  EXPECT_EQ(str_to_float(nullptr), 0.0f);
}

// One number and nothing else: what a setting or a spawner line may take.
TEST(StrToNumber, TakesOnlyAWholeNumber) {
  // Unlike the atoi-style readers, trailing text, a comma or a second number makes the whole text
  // fail. Starting v at -7 shows that a refused text leaves the output untouched.
  struct Case { const char* text; int ok; double value; } cases[] = {
      {"1.5", 1, 1.5}, {" -0.25 ", 1, -0.25}, {"1e40", 1, 1e40}, {"640", 1, 640}, {"+3", 1, 3},
      {"800x", 0, 0}, {"", 0, 0}, {"  ", 0, 0}, {"1,5", 0, 0}, {"- 3", 0, 0}, {"1 2", 0, 0},
  };
  for (const auto& c : cases) {
    double v = -7;
    EXPECT_EQ(str_to_number(c.text, &v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : -7) << '"' << c.text << '"';
  }
  double v = 0;
  EXPECT_EQ(str_to_number("nan", &v), 1);
  EXPECT_TRUE(std::isnan(v));
  EXPECT_EQ(str_to_number("-inf", &v), 1);
  EXPECT_EQ(v, -INFINITY);
  EXPECT_EQ(str_to_number(nullptr, &v), 0);
}

// '[' and '{' differ only by the 0x20 case bit, so folding by that bit alone would wrongly call
// "a[" and "A{" equal. Bytes 0xE1 and 0xC1 test the same trap above ASCII.
TEST(StrEqualNocase, Table) {
  struct Case { const char* a; const char* b; int equal; } cases[] = {
      {"Textures", "tEXTURES", 1}, {"abc", "abc", 1}, {"", "", 1}, {"abc", "abcd", 0},
      {"abcd", "abc", 0}, {"abc", "abd", 0}, {"a[", "A{", 0},  // only A to Z fold
      {"\xC1rv\xEDz", "\xC1RV\xEDZ", 1}, {"\xE1", "\xC1", 0},  // code page 1250 bytes pass unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(str_equal_nocase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

// extension_letter gives the third character from the end, so "car.tga" gives 't'. set_extension
// overwrites the last three characters, which is why ".vs" replaces ".fs" with the point included.
TEST(ExtensionHelpers, ReadAndWriteTheLastThreeCharacters) {
  EXPECT_EQ(extension_letter("car.tga"), 't');
  EXPECT_EQ(extension_letter("abc"), 'a');
  char name[] = "textures\\car.tga";
  set_extension(name, "dds");
  EXPECT_STREQ(name, "textures\\car.dds");
  char shader[] = "shaders\\water.fs";
  set_extension(shader, ".vs");
  EXPECT_STREQ(shader, "shaders\\water.vs");
}

TEST(ExtensionHelpers, ShortTextsStayInsideTheirBuffer) {
  EXPECT_EQ(extension_letter(""), '\0');
  EXPECT_EQ(extension_letter("ab"), '\0');
  EXPECT_EQ(extension_letter(nullptr), '\0');
  // Guards on both sides catch a write before or after the text.
  char block[8] = {'#', 'a', 'b', '\0', '#', '#', '#', '#'};
  set_extension(block + 1, "xyz");
  EXPECT_EQ(std::memcmp(block, "#ab\0####", 8), 0);
  char empty[4] = {'#', '\0', '#', '#'};
  set_extension(empty + 1, "xyz");
  EXPECT_EQ(std::memcmp(empty, "#\0##", 4), 0);
  char name[] = "a.tga";
  set_extension(name, "dd");  // fewer than three letters given: left alone
  EXPECT_STREQ(name, "a.tga");
}

// rand_range(5, 6) has only 5 to give, and the bounds checks show that the upper end is excluded.
TEST(RandRange, StaysInItsRange) {
  mox_srand(7);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(rand_range(5, 6), 5);
  for (int i = 0; i < 1000; ++i) {
    const int r = rand_range(-3, 4);
    EXPECT_GE(r, -3);
    EXPECT_LT(r, 4);
  }
  // INT_MAX - INT_MIN does not fit an int, so this case checks the widest span.
  const int wide = rand_range(INT_MIN, INT_MAX);
  EXPECT_GE(wide, INT_MIN);
  EXPECT_LT(wide, INT_MAX);
}

// When the end is not above the start, the start is returned.
TEST(RandRange, EmptyRangeGivesItsStart) {
  EXPECT_EQ(rand_range(5, 5), 5);
  EXPECT_EQ(rand_range(9, 2), 9);
  EXPECT_EQ(rand_range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(SignOf, Table) {
  EXPECT_EQ(sign_of(-3.5f), -1);
  EXPECT_EQ(sign_of(0.0f), 0);
  EXPECT_EQ(sign_of(-0.0f), 0);
  EXPECT_EQ(sign_of(1e-30f), 1);
  EXPECT_EQ(sign_of(NAN), 0);
  EXPECT_EQ(sign_of(-INFINITY), -1);
  EXPECT_EQ(sign_of(-2.0), -1);
  EXPECT_EQ(sign_of(-4), -1);
  EXPECT_EQ(sign_of(0), 0);
  EXPECT_EQ(sign_of(INT_MAX), 1);
}

// Seed 1 must give exactly these values, and the same seed must replay the same fifty, so anything
// driven by the generator can be reproduced.
TEST(Random, IsTheClassicSequenceAndReplays) {
  mox_srand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int e : expected) EXPECT_EQ(mox_rand(), e);
  mox_srand(1234);
  int first[50];
  for (int& v : first) v = mox_rand();
  mox_srand(1234);
  for (int v : first) EXPECT_EQ(mox_rand(), v);
  for (int i = 0; i < 100000; ++i) {
    const int v = mox_rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, MOX_RAND_MAX);
  }
}

using FileHelpers = GameTreeTest;

// "d\n\r\re" shows that LF followed by CR is two line ends, giving two empty lines before "e";
// only CR LF counts as one. At end of file, and for a null file, the result is empty.
TEST_F(FileHelpers, ReadLineEndsLinesAtCrLfAndBoth) {
  std::ofstream("Data.txt", std::ios::binary) << "ab\r\nc\rd\n\r\re";
  FILE* f = std::fopen("Data.txt", "rb");
  ASSERT_NE(f, nullptr);
  for (const char* line : {"ab", "c", "d", "", "", "e"}) EXPECT_STREQ(file_read_line(f), line);
  EXPECT_STREQ(file_read_line(f), "");
  std::fclose(f);
  EXPECT_STREQ(file_read_line(nullptr), "");
}

// The line is cut to kLineBufferSize - 1 characters and the rest of it is skipped, so the next
// read gives "next".
TEST_F(FileHelpers, OverlongLineIsCutAndTheNextLineStaysWhole) {
  const std::string huge(10000, 'k');
  std::ofstream("long.txt", std::ios::binary) << huge << "\nnext\n";
  FILE* f = std::fopen("long.txt", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::string(file_read_line(f)), huge.substr(0, kLineBufferSize - 1));
  EXPECT_STREQ(file_read_line(f), "next");
  std::fclose(f);
}

TEST_F(FileHelpers, WriteExistsAndClearThroughGamePaths) {
  std::filesystem::create_directory("Base");
  EXPECT_EQ(file_exists("base\\config.cfg"), 0);
  FILE* f = std::fopen("Base/config.cfg", "wb");
  ASSERT_NE(f, nullptr);
  file_write_line(f, "seta name \"Player\"");
  file_write_line(f, "");
  std::fclose(f);
  std::ifstream in("Base/config.cfg", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "seta name \"Player\"\n\n");
  EXPECT_EQ(file_exists("base\\CONFIG.CFG"), 1);

  // file_clear empties an existing file, matched in any case, and creates a missing one, as
  // cache.tmp shows.
  file_clear("base\\Config.cfg");
  EXPECT_EQ(std::filesystem::file_size("Base/config.cfg"), 0u);
  file_clear("base\\cache.tmp");
  EXPECT_TRUE(std::filesystem::exists("Base/cache.tmp"));
  file_clear("..\\outside.tmp");  // refused by the path mapping: nothing happens
  EXPECT_FALSE(std::filesystem::exists(tree_.root().parent_path() / "outside.tmp"));
  EXPECT_EQ(file_exists("..\\etc\\passwd"), 0);

  // A folder is no file, as on Windows, for every reader.
  EXPECT_EQ(file_exists("base"), 0);
  EXPECT_EQ(file_exists("BASE\\"), 0);
  // mox_fopen reports the reason through errno: EISDIR for a folder, EROFS for any writing mode.
  EXPECT_EQ(mox_fopen("base", "rb"), nullptr);
  EXPECT_EQ(errno, EISDIR);
  // Files are written through file_write only.
  for (const char* mode : {"wb", "ab", "r+b", "w"}) {
    EXPECT_EQ(mox_fopen("base\\config.cfg", mode), nullptr) << mode;
    EXPECT_EQ(errno, EROFS) << mode;
  }
}

}  // namespace
