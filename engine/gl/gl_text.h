#pragma once
// Bitmap-font text of both OpenGL back-ends: 256 display lists per font, each
// drawing one glyph and moving the origin by its advance.
#include "engine/mox23.h"

class gl_text : public mox23_text {
 public:
  void init() override;
  void set_palette(float r, float g, float b, int32_t index) override;
  void use_color(int32_t index) override;
  void draw_text(int32_t font, float x, float y, const char* text, int32_t alignment) override;
  void build_font(int32_t font) override;
  void load_font_texture(int32_t font, const char* path, char type_letter) override;
  int32_t load_font(int32_t font, const char* path) override;
  float text_width(int32_t font, const char* text) override;
  float text_height(int32_t font, const char* text) override;
  int32_t reserved(int32_t, int32_t) override { return -1; }

 private:
  // The font's record, or null for a number outside the table.
  font_record* font_at(int32_t font) const;
};
