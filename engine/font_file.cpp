#include "engine/font_file.h"

#include <cstdio>

#include "common/parse_line.h"
#include "common/path_map.h"
#include "common/text_utils.h"

int32_t read_font_file(font_record* font, const char* path, mox23_texture* texture) {
  FILE* f = path ? mox_fopen(path, "rb") : nullptr;
  if (!f) return -1;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  if (texture) texture->alloc_textures(&font->texture_id, 1);

  parsed_line line = parse_line(file_read_line(f));
  if (!str_equal_nocase(line.name, "mox23_font")) {
    std::fclose(f);
    return -1;
  }
  str_copy_pad(line.arg[0], font->name, sizeof font->name);

  bool in_glyphs = false;
  int32_t code = 0;
  while (std::ftell(f) < size) {
    const char* text = file_read_line(f);
    line = parse_line(text);
    if (in_glyphs && text[0] == ' ') {
      if (code < 256) {
        font->glyphs[code][0] = str_to_int(line.arg[0]);
        font->glyphs[code][1] = str_to_int(line.arg[1]);
        ++code;
      }
    } else if (str_equal_nocase(line.name, "texture_src")) {
      str_copy_pad(line.arg[0], font->texture_src, sizeof font->texture_src);
    } else if (str_equal_nocase(line.name, "texture_size")) {
      font->texture_size = str_to_int(line.arg[0]);
    } else if (str_equal_nocase(line.name, "width_size")) {
      font->width_size = str_to_int(line.arg[0]);
    } else if (str_equal_nocase(line.name, "height")) {
      font->height = str_to_int(line.arg[0]);
    } else if (str_equal_nocase(line.name, "widths")) {
      in_glyphs = true;
      code = 0;
    } else if (str_equal_nocase(line.name, "}")) {
      in_glyphs = false;
    }
  }
  std::fclose(f);
  return 1;
}
