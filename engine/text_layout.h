#pragma once
// Colour codes, palette and line layout of the text interface, shared by the
// back-ends. In a text, "^" followed by a byte selects a colour, the byte 0xA4
// breaks the line, and every other byte is a glyph.
#include <cstdint>

#include "engine/mox23.h"

// The ten text colours as red, green, blue from 0 to 1.
extern const float kDefaultPalette[MOX23_PALETTE_SIZE][3];

// "1" to "9" give 1 to 9, "A" to "Z" give 10 to 35, any other byte 0.
int32_t color_code_index(unsigned char code);

// Palette entry a colour code selects; indices beyond the palette give 0.
int32_t palette_entry_for_code(unsigned char code);

// Alignment factor: 0 left, -0.5 centre, -1 right; false for other values.
bool alignment_factor(int32_t alignment, float* factor);

// Advance of one glyph in window pixels.
float glyph_advance(const font_record& font, unsigned char code, float scale_x);

// Width in pixels of the line that starts at text[start]: glyph advances up
// to the end of the text or the first 0xA4; colour codes take no room.
float line_width(const font_record& font, const char* text, int32_t start, float scale_x);

// The widest line of the text in pixels.
float text_width_pixels(const font_record& font, const char* text, float scale_x);

// (1 + number of 0xA4 bytes) x the font's height.
float text_height_units(const font_record& font, const char* text);

// One step of walking a text for drawing.
struct text_event {
  enum kind_t { kGlyph, kLineBreak, kColor } kind;
  unsigned char glyph;    // kGlyph
  int32_t next_line;      // kLineBreak: index of the byte after the break
  int32_t palette_index;  // kColor
};

// Calls visit(event) for each glyph, line break and colour change in order.
// A "^" in the last place is drawn as a glyph.
template <class Visit>
void walk_text(const char* text, Visit&& visit) {
  for (int32_t i = 0; text[i] != 0; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0xA4) {
      visit(text_event{text_event::kLineBreak, 0, i + 1, 0});
    } else if (c == '^' && text[i + 1] != 0) {
      visit(text_event{text_event::kColor, 0, 0,
                       palette_entry_for_code(static_cast<unsigned char>(text[i + 1]))});
      ++i;
    } else {
      visit(text_event{text_event::kGlyph, c, 0, 0});
    }
  }
}
