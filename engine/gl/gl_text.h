#pragma once
// Bitmap-font text of both OpenGL back-ends. Each font's glyph cells are laid
// out once, when the font is built; a text goes to the driver as one vertex
// array of glyph quads, each vertex carrying its colour, so a whole text is
// one draw however many glyphs and colour codes it holds (a draw per glyph
// costs the driver its per-draw work hundreds of times a frame).
#include <array>
#include <vector>

#include "engine/font_text.h"

class gl_text : public font_text {
 public:
  void init() override;
  void set_palette(float r, float g, float b, int32_t index) override;
  void use_color(int32_t index) override;
  void draw_text(int32_t font, float x, float y, const char* text, int32_t alignment) override;
  void build_font(int32_t font) override;

  // Draw calls made by draw_text since the engine started.
  uint64_t text_draws() const { return text_draws_; }

 private:
  struct vertex {
    float x, y, u, v, r, g, b;
  };
  // The most glyphs one draw takes: a longer text goes out in several, so
  // the array stays this size whatever the text's length.
  static constexpr size_t kBatchGlyphs = 512;

  void flush(size_t glyphs);

  // A built font's 256 cells, at the sprite scale of its build; empty until
  // the font is built.
  std::array<std::vector<glyph_cell>, MOX23_FONT_COUNT> cells_;
  std::vector<vertex> batch_;
  uint64_t text_draws_ = 0;
};
