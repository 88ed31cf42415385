#pragma once
// The message box's built-in font (box_fontgen writes its glyphs at build
// time): one size of a sans-serif face, every character of code page 1250.
#include <cstdint>

struct box_glyph {
  uint32_t code;     // Unicode code point
  int16_t left;      // from the pen to the image's left edge
  int16_t top;       // from the baseline up to the image's top row
  int16_t advance;   // pen movement
  uint16_t width, height;
  uint32_t offset;   // of the image's first byte in the pixels (coverage 0-255, rows top down)
};

struct box_font {
  const box_glyph* glyphs;  // by rising code point
  int count;
  const unsigned char* pixels;
  int ascent, descent, line_height;
};

extern const box_font kBoxFont;

// The glyph of a code point; the replacement character's (or a space's) for
// one the font lacks.
const box_glyph& box_font_glyph(uint32_t code);
