#pragma once
// What the text interfaces of all back-ends do alike: the font table, loading
// fonts and their images, measuring text and laying out glyph cells. Each
// back-end adds its palette, its glyph geometry and its drawing.
#include <string>

#include "engine/mox23.h"

// One glyph's cell: its span in the image and its size on the screen.
struct glyph_cell {
  float umin, umax;     // left and right as texture coordinates
  float row_top;        // top of the glyph's grid row, as a share of the image from its top
  float row_bottom;     // bottom of that row, likewise
  float width, height;  // window pixels
};

class font_text : public mox23_text {
 public:
  int32_t load_font(int32_t font, const char* path) override;
  void load_font_texture(int32_t font, const char* path, char type_letter) override;
  float text_width(int32_t font, const char* text) override;
  float text_height(int32_t font, const char* text) override;
  int32_t reserved(int32_t, int32_t) override { return -1; }

 protected:
  // Makes the sixteen zeroed font records once.
  void make_font_table();
  // The font's record, or null for a number outside the table.
  font_record* font_at(int32_t font) const;
  // Sets the font's scale from its sizes; false (with a log line) when a size
  // it needs is missing.
  bool prepare_font(int32_t font);
  // The cell of a glyph code of a prepared font at the current sprite scale.
  glyph_cell cell_of(const font_record& font, int32_t code) const;

 private:
  // The file each font was last read from, "" while none was; for the log.
  std::string files_[MOX23_FONT_COUNT];
};
