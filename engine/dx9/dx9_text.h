#pragma once
// Bitmap-font text of both Direct3D back-ends: 1024 vertices per font (a
// quad per glyph, also kept in a vertex buffer), coloured through the texture
// factor. Glyphs are drawn from copies of their quads placed along the line,
// a run of one colour in one draw.
#include "engine/dx9/dx9_glyph_batch.h"
#include "engine/font_text.h"

class dx9_text : public font_text {
 public:
  void init() override;
  void set_palette(float r, float g, float b, int32_t index) override;
  void use_color(int32_t index) override;
  void draw_text(int32_t font, float x, float y, const char* text, int32_t alignment) override;
  void build_font(int32_t font) override;

  // The glyph batch draws from a buffer of the device's own memory.
  dx9_glyph_batch glyphs;
};
