/*
 * Font handling shared by the text back-ends. A table of font records is made once and filled by
 * load_font from description files. Each font is then prepared before drawing, so cell_of can turn
 * a glyph code's stored spans into texture coordinates and screen sizes. cell_of relies on the
 * scale that prepare_font sets, so prepare_font must succeed for a font before cell_of is used on
 * it.
 */
#include "engine/font_text.h"

#include <new>

#include "engine/engine_files.h"
#include "engine/font_file.h"
#include "engine/text_layout.h"

void font_text::make_font_table() {
  if (fonts) return;
  // The trailing () zeroes the pointers, so a slot whose record fails to allocate stays null and
  // font_at returns null for it.
  fonts = new (std::nothrow) font_record*[MOX23_FONT_COUNT]();
  if (!fonts) return;
  for (int32_t i = 0; i < MOX23_FONT_COUNT; ++i) fonts[i] = new (std::nothrow) font_record();
}

font_record* font_text::font_at(int32_t font) const {
  if (!fonts || font < 0 || font >= MOX23_FONT_COUNT) return nullptr;
  return fonts[font];
}

int32_t font_text::load_font(int32_t font, const char* path) {
  font_record* f = font_at(font);
  if (!f) return -1;
  file_read_status status = file_read_status::ok;
  const int32_t result = read_font_file(f, path, engine->texture, &status);
  log_unread_file(engine, path, status, kFontFileMaxBytes, "a font description");
  // The path is kept only when the read succeeded, so prepare_font's log names a file only when
  // one was read.
  files_[font] = result == 1 ? path : "";
  return result;
}

void font_text::load_font_texture(int32_t font, const char* path, char type_letter) {
  font_record* f = font_at(font);
  if (!f) return;
  engine->texture->load_texture(&f->texture_id, path, 0, type_letter);
}

float font_text::text_width(int32_t font, const char* text) {
  const font_record* f = font_at(font);
  if (!f || !text) return 0;
  return text_width_pixels(*f, text, engine->sprite->scale_x);
}

float font_text::text_height(int32_t font, const char* text) {
  const font_record* f = font_at(font);
  if (!f || !text) return 0;
  return text_height_units(*f, text);
}

bool font_text::prepare_font(int32_t font) {
  font_record* f = font_at(font);
  if (!f) return false;
  // Each size is a divisor in prepare_font or cell_of, so zero or negative sizes are refused here.
  if (f->texture_size <= 0 || f->width_size <= 0 || f->height <= 0) {
    if (files_[font].empty())
      engine->log("^1Error:^7 font %i has no texture_size, width_size or height: no font file was read into it", font);
    else
      engine->log("^1Error:^7 font %i has no texture_size, width_size or height: %s gives %i, %i and %i", font,
                  files_[font].c_str(), f->texture_size, f->width_size, f->height);
    return false;
  }
  // The factor from description units to image pixels: texture_size 256 with width_size 512 gives
  // 0.5.
  f->scale = float(f->texture_size) / float(f->width_size);
  return true;
}

glyph_cell font_text::cell_of(const font_record& f, int32_t code) const {
  const float size = float(f.texture_size);
  // Glyphs sit sixteen to a row. Example with scale 1, texture_size 256 and height 16: code 65
  // with spans 10 and 20 is in row 4, with u from 10/256 to 20/256, rows from 64/256 to 80/256,
  // and width 10 times scale_x.
  const int32_t row = code / 16;
  const float left = f.scale * f.glyphs[code][0], right = f.scale * f.glyphs[code][1];
  return {left / size,
          right / size,
          float(row) * float(f.height) / size,
          float(row + 1) * float(f.height) / size,
          (right - left) * engine->sprite->scale_x,
          f.height * engine->sprite->scale_y};
}
