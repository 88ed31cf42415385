#pragma once
// Bitmap-font text of both OpenGL back-ends: 256 display lists per font, each
// drawing one glyph and moving the origin by its advance.
#include "engine/font_text.h"

class gl_text : public font_text {
 public:
  void init() override;
  void set_palette(float r, float g, float b, int32_t index) override;
  void use_color(int32_t index) override;
  void draw_text(int32_t font, float x, float y, const char* text, int32_t alignment) override;
  void build_font(int32_t font) override;
};
