/*
 * Turns the text interface's colour codes and alignments into palette entries and factors, and
 * measures text in window pixels from a font's glyph spans and height. A line is measured from a
 * given byte up to the end of the text or a 0xA4 byte, and "^" takes no width together with the
 * byte after it.
 */
#include "engine/text_layout.h"

const float kDefaultPalette[MOX23_PALETTE_SIZE][3] = {
    {0.8f, 1.0f, 0.8f},  // 0 light green
    {1.0f, 0.0f, 0.0f},  // 1 red
    {0.0f, 1.0f, 0.0f},  // 2 green
    {1.0f, 1.0f, 0.0f},  // 3 yellow
    {0.0f, 0.0f, 1.0f},  // 4 blue
    {0.0f, 1.0f, 1.0f},  // 5 cyan
    {1.0f, 0.0f, 1.0f},  // 6 magenta
    {1.0f, 1.0f, 1.0f},  // 7 white
    {0.5f, 0.5f, 0.5f},  // 8 grey
    {0.0f, 0.0f, 0.0f},  // 9 black
};

int32_t color_code_index(unsigned char code) {
  // "0", lowercase letters and any other byte fall through to 0, so 'C' gives 12 and 'c' gives 0.
  if (code >= '1' && code <= '9') return code - '0';
  if (code >= 'A' && code <= 'Z') return code - 'A' + 10;
  return 0;
}

int32_t palette_entry_for_code(unsigned char code) {
  const int32_t index = color_code_index(code);
  // An index at or past MOX23_PALETTE_SIZE falls back to entry 0: with ten entries, 'A' (10)
  // selects 0.
  return index < MOX23_PALETTE_SIZE ? index : 0;
}

bool alignment_factor(int32_t alignment, float* factor) {
  switch (alignment) {
    case MOX23_ALIGN_LEFT: *factor = 0.0f; return true;
    case MOX23_ALIGN_CENTER: *factor = -0.5f; return true;
    case MOX23_ALIGN_RIGHT: *factor = -1.0f; return true;
    default: return false;
  }
}

float glyph_advance(const font_record& font, unsigned char code, float scale_x) {
  // In floats: a font file may give any span.
  return (static_cast<float>(font.glyphs[code][1]) - static_cast<float>(font.glyphs[code][0])) * font.scale * scale_x;
}

float line_width(const font_record& font, const char* text, int32_t start, float scale_x) {
  float width = 0;
  for (int32_t i = start; text[i] != 0; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0xA4) break;
    if (c == '^') {
      // A "^" in the last place takes no width here.
      if (text[i + 1] == 0) break;
      ++i;
      continue;
    }
    width += glyph_advance(font, c, scale_x);
  }
  return width;
}

float text_width_pixels(const font_record& font, const char* text, float scale_x) {
  float widest = line_width(font, text, 0, scale_x);
  // Each 0xA4 starts another line measured from the byte after it; an empty text gives 0.
  for (int32_t i = 0; text[i] != 0; ++i)
    if (static_cast<unsigned char>(text[i]) == 0xA4) {
      const float w = line_width(font, text, i + 1, scale_x);
      if (w > widest) widest = w;
    }
  return widest;
}

float text_height_units(const font_record& font, const char* text) {
  int32_t lines = 1;
  for (int32_t i = 0; text[i] != 0; ++i)
    if (static_cast<unsigned char>(text[i]) == 0xA4) ++lines;
  return static_cast<float>(lines) * static_cast<float>(font.height);  // any height a font file gives
}
