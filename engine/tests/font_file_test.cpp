// The font description reader and the text layout that uses its spans.
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/tests/work_watch.h"
#include "engine/engine_files.h"
#include "engine/font_file.h"
#include "engine/tests/support/fake_engine.h"
#include "engine/text_layout.h"
#include "engine_test_util.h"

namespace {

class FontFileTest : public game_tree_test {
 protected:
  font_record font{};
};

TEST_F(FontFileTest, ReadsKeysAndGlyphLines) {
  write_file("fonts/f.dat",
             "MOX23_FONT Tiny\r\n"
             "texture_src fonts/tiny.tga\n"
             "texture_size 256\n"
             "width_size 128\n"
             "height 16\n"
             "widths\n"
             " 0 4\n"
             "  3 9\n"
             "5 7\n"   // no leading space: not a glyph line
             " 10 20\n"
             "}\n"
             " 99 99\n"  // list closed: ignored
             "unknown key\n"
             "height 18");  // last line without a line feed
  ASSERT_EQ(read_font_file(&font, "FONTS\\F.DAT", nullptr), 1);
  EXPECT_STREQ(font.name, "Tiny");
  EXPECT_STREQ(font.texture_src, "fonts/tiny.tga");
  EXPECT_EQ(font.texture_size, 256);
  EXPECT_EQ(font.width_size, 128);
  EXPECT_EQ(font.height, 18);
  EXPECT_EQ(font.glyphs[0][0], 0);
  EXPECT_EQ(font.glyphs[0][1], 4);
  EXPECT_EQ(font.glyphs[1][0], 0);  // the empty second word
  EXPECT_EQ(font.glyphs[1][1], 3);
  EXPECT_EQ(font.glyphs[2][0], 10);
  EXPECT_EQ(font.glyphs[2][1], 20);
  EXPECT_EQ(font.glyphs[3][0], 0);
}

// A font file an editor saved with the UTF-8 byte-order mark is a font file.
TEST_F(FontFileTest, AByteOrderMarkBeforeTheFirstLineIsNoTextOfIt) {
  write_file("fonts/marked.dat", "\xEF\xBB\xBFmox23_font Marked\r\nheight 12\r\n");
  ASSERT_EQ(read_font_file(&font, "fonts\\marked.dat", nullptr), 1);
  EXPECT_STREQ(font.name, "Marked");
  EXPECT_EQ(font.height, 12);
}

TEST_F(FontFileTest, ListLongerThan256EndsAtCode255) {
  std::string text = "mox23_font Long\nwidths\n";
  for (int i = 0; i < 300; ++i) text += " " + std::to_string(i) + " " + std::to_string(i + 1) + "\n";
  text += "}\n";
  write_file("long.dat", text);
  ASSERT_EQ(read_font_file(&font, "long.dat", nullptr), 1);
  EXPECT_EQ(font.glyphs[255][0], 255);
  EXPECT_EQ(font.glyphs[255][1], 256);
}

// Any number a font file gives is measured without overflow.
TEST_F(FontFileTest, ExtremeSizesAndSpansMeasureWithoutOverflow) {
  write_file("huge.dat", "mox23_font Huge\nheight 2147483647\nwidths\n -2147483648 2147483647\n}\n");
  ASSERT_EQ(read_font_file(&font, "huge.dat", nullptr), 1);
  font.scale = 1;
  const char text[] = {1, static_cast<char>(0xA4), 1, 0};
  EXPECT_FLOAT_EQ(text_height_units(font, text), 2.0f * 2147483647.0f);
  EXPECT_FLOAT_EQ(glyph_advance(font, 0, 1.0f), 4294967295.0f);
}

TEST_F(FontFileTest, MissingFileOrWrongMagicGivesMinusOne) {
  EXPECT_EQ(read_font_file(&font, "nothing.dat", nullptr), -1);
  write_file("bad.dat", "font Tiny\nheight 16\n");
  EXPECT_EQ(read_font_file(&font, "bad.dat", nullptr), -1);
  EXPECT_EQ(font.height, 0);
  write_file("empty.dat", "");
  EXPECT_EQ(read_font_file(&font, "empty.dat", nullptr), -1);
  // A path outside the game tree is refused like a missing file.
  EXPECT_EQ(read_font_file(&font, "../etc/passwd", nullptr), -1);
}

TEST_F(FontFileTest, OverlongLinesStayInTheirFields) {
  std::string text = "mox23_font " + std::string(5000, 'n') + "\ntexture_src " +
                     std::string(3000, 's') + "\nheight 7\n";
  write_file("huge.dat", text);
  ASSERT_EQ(read_font_file(&font, "huge.dat", nullptr), 1);
  EXPECT_EQ(std::strlen(font.name), 254u);
  EXPECT_EQ(std::strlen(font.texture_src), 254u);
  EXPECT_EQ(font.height, 7);
}

// A description made 4 GiB long (a hole after its first lines) is refused on
// its length before a byte of it is read, and the log says why; a file of
// the largest size a description may have, made of the shortest lines, is
// read once and walked in a moment (work per line beyond the line's own
// would take it past the guard).
TEST_F(FontFileTest, FilesBeyondTheirBoundAreRefusedOnTheirLength) {
  write_file("fonts/huge.dat", "mox23_font Huge\nheight 16\n");
  std::filesystem::resize_file("fonts/huge.dat", uint64_t{4} << 30);
  file_read_status status = file_read_status::ok;
  read_watch reads;
  ASSERT_TRUE(reads.counting());
  EXPECT_EQ(read_font_file(&font, "fonts\\huge.dat", nullptr, &status), -1);
  EXPECT_LT(reads.bytes(), 4096);
  EXPECT_EQ(status, file_read_status::too_large);
  EXPECT_EQ(font.height, 0);

  fake::engine record;
  log_unread_file(&record.record, "fonts\\huge.dat", status, kFontFileMaxBytes, "a font description");
  EXPECT_EQ(fake::log_lines(),
            std::vector<std::string>{"^1Error:^7 Cannot read fonts\\huge.dat: larger than the 1 MiB a font description may hold."});
  fake::log_lines().clear();
  log_unread_file(&record.record, "fonts\\none.dat", file_read_status::missing, kFontFileMaxBytes,
                  "a font description");
  EXPECT_TRUE(fake::log_lines().empty());

  std::string text = "mox23_font Lines\n";
  while (text.size() + 16 <= kFontFileMaxBytes) text += "t\nh\n\"w\n}\n";
  text += "height 9\n";
  write_file("fonts/lines.dat", text);
  const read_watch whole;
  const processor_timer walk;
  EXPECT_EQ(read_font_file(&font, "fonts/lines.dat", nullptr, &status), 1);
  EXPECT_LT(walk.seconds(), processor_guard(2.0));  // some 0.15 s
  EXPECT_LE(whole.bytes(), static_cast<long long>(text.size()) + (64 << 10));
  EXPECT_EQ(font.height, 9);
}

// A font whose glyph for each letter is as wide as given, scale 1.
font_record make_font(int height) {
  font_record f{};
  f.scale = 1.0f;
  f.height = height;
  for (int c = 0; c < 256; ++c) f.glyphs[c][1] = 10;
  f.glyphs['a'][1] = 7;
  f.glyphs['b'][1] = 12;
  return f;
}

TEST(TextLayoutTest, ColourCodes) {
  struct {
    unsigned char code;
    int32_t index, palette;
  } cases[] = {{'1', 1, 1}, {'9', 9, 9}, {'0', 0, 0}, {'a', 0, 0}, {'.', 0, 0},
               {0, 0, 0},   {'A', 10, 0}, {'Z', 35, 0}};
  for (auto c : cases) {
    EXPECT_EQ(color_code_index(c.code), c.index) << c.code;
    EXPECT_EQ(palette_entry_for_code(c.code), c.palette) << c.code;
  }
}

TEST(TextLayoutTest, WidthsAndHeights) {
  font_record f = make_font(16);
  EXPECT_FLOAT_EQ(text_height_units(f, "a\xA4"
                                       "b"),
                  32);
  EXPECT_FLOAT_EQ(text_width_pixels(f, "a\xA4"
                                       "b",
                                    1.0f),
                  12);
  EXPECT_FLOAT_EQ(line_width(f, "^1ab", 0, 1.0f), 19);
  EXPECT_FLOAT_EQ(line_width(f, "ab^", 0, 1.0f), 19);  // a final "^" ends the sum
  EXPECT_FLOAT_EQ(line_width(f, "a\xA4"
                                "bb",
                             2, 0.5f),
                  12);
  EXPECT_FLOAT_EQ(text_height_units(f, "\xA4\xA4"), 48);
}

TEST(TextLayoutTest, WalkSplitsGlyphsColoursAndBreaks) {
  std::string seen;
  walk_text("^1a^2b\xA4"
            "c^",
            [&](const text_event& e) {
              if (e.kind == text_event::kGlyph) seen += char(e.glyph);
              if (e.kind == text_event::kColor) seen += "<" + std::to_string(e.palette_index) + ">";
              if (e.kind == text_event::kLineBreak) seen += "|" + std::to_string(e.next_line);
            });
  EXPECT_EQ(seen, "<1>a<2>b|7c^");
}

TEST(TextLayoutTest, AlignmentFactors) {
  float f = 9;
  EXPECT_TRUE(alignment_factor(0, &f));
  EXPECT_FLOAT_EQ(f, 0);
  EXPECT_TRUE(alignment_factor(1, &f));
  EXPECT_FLOAT_EQ(f, -0.5f);
  EXPECT_TRUE(alignment_factor(2, &f));
  EXPECT_FLOAT_EQ(f, -1);
  EXPECT_FALSE(alignment_factor(3, &f));
  EXPECT_FALSE(alignment_factor(-1, &f));
}

}  // namespace
