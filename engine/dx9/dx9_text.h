#pragma once
// Bitmap-font text of both Direct3D back-ends: one vertex buffer of 1024
// vertices per font (two triangles per glyph), each glyph placed with its own
// world matrix and coloured through the texture factor.
#include "engine/font_text.h"

class dx9_text : public font_text {
 public:
  void init() override;
  void set_palette(float r, float g, float b, int32_t index) override;
  void use_color(int32_t index) override;
  void draw_text(int32_t font, float x, float y, const char* text, int32_t alignment) override;
  void build_font(int32_t font) override;
};
