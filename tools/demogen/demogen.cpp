// Writes the binary files of the demo game tree: the font atlases with their
// description files (rasterised from DejaVu Sans with FreeType), the mouse
// cursor, the menu images and the menu sounds. Usage: demogen <game folder>
#include <ft2build.h>
#include <freetype/freetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/code_page.h"
#include "tools/assetgen/image.h"
#include "tools/assetgen/sound.h"

namespace fs = std::filesystem;

namespace {

using assetgen::image;
using assetgen::rgba;

// The Unicode character a font cell draws: none (0) for the control bytes
// and for those the code page leaves unassigned.
uint32_t cell_character(int byte) {
  const uint32_t u = byte < 32 ? 0 : cp1250_to_unicode(static_cast<unsigned char>(byte));
  return u == 0xFFFD ? 0 : u;
}

// One font: a square atlas of 16 x 16 cells and its description file.
bool make_font(FT_Library ft, const char* face_file, const fs::path& root, const std::string& name, int size) {
  FT_Face face;
  if (FT_New_Face(ft, face_file, 0, &face)) return false;
  const int cell = size / 16;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(cell * 3 / 4));
  image atlas(size, size, rgba{0, 0, 0, 0});  // top row first
  std::string dat = "mox23_font " + name + "\ntexture_src fonts\\" + name + ".tga\ntexture_size " +
                    std::to_string(size) + "\nwidth_size " + std::to_string(size) + "\nheight " +
                    std::to_string(cell) + "\nwidths\n";
  for (int c = 0; c < 256; c++) {
    const int cx = (c % 16) * cell, cy = (c / 16) * cell;
    int advance = cell / 3;
    const uint32_t u = cell_character(c);
    if (u && !FT_Load_Char(face, u, FT_LOAD_RENDER)) {
      const FT_GlyphSlot g = face->glyph;
      advance = std::min(cell, static_cast<int>(g->advance.x >> 6));
      const int baseline = cell * 3 / 4;
      for (unsigned y = 0; y < g->bitmap.rows; y++)
        for (unsigned x = 0; x < g->bitmap.width; x++) {
          const int px = cx + g->bitmap_left + static_cast<int>(x);
          const int py = cy + baseline - g->bitmap_top + static_cast<int>(y);
          if (px < cx || px >= cx + cell || py < cy || py >= cy + cell) continue;
          atlas.at(px, py) = rgba{1, 1, 1, g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.0f};
        }
    }
    dat += " " + std::to_string(cx) + " " + std::to_string(cx + advance) + "\n";
  }
  dat += "}\n";
  FT_Done_Face(face);
  std::ofstream(root / "fonts" / (name + ".dat"), std::ios::binary) << dat;
  return assetgen::write_tga(root / "fonts" / (name + ".tga"), atlas.flipped(), true);
}

// A rounded box of the given colours: a vertical gradient from `top` to
// `bottom` inside a border one or two pixels wide; outside the corners is
// transparent. Drawn top row first.
image box(int w, int h, rgba top, rgba bottom, rgba border, int radius = 4, int line = 2) {
  image img(w, h, rgba{0, 0, 0, 0});
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const int dx = std::max({radius - x, x - (w - 1 - radius), 0});
      const int dy = std::max({radius - y, y - (h - 1 - radius), 0});
      const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      if (d > radius) continue;
      const bool edge = x < line || y < line || x >= w - line || y >= h - line || d > radius - line;
      img.at(x, y) = edge ? border : assetgen::mix(top, bottom, static_cast<float>(y) / (h - 1));
    }
  return img;
}

// The menu background: a dark blue sky over a track, with a few racing
// stripes sweeping across the lower right.
image background() {
  const int w = 256, h = 192;
  image img(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const float t = static_cast<float>(y) / h;
      const float grain = assetgen::fractal_noise(static_cast<float>(x), static_cast<float>(y), 32, 3, 5);
      img.at(x, y) = assetgen::shade(assetgen::mix(rgba{0.05f, 0.08f, 0.16f}, rgba{0.12f, 0.20f, 0.34f}, t),
                                     0.85f + 0.3f * grain);
      // Stripes across the lower right corner: orange, white and orange
      // bands, their edges blended over a pixel so that they stay smooth
      // when stretched.
      const float band = (static_cast<float>(x) + 1.6f * static_cast<float>(y) - 470.0f) / 6.0f;
      const rgba colours[] = {{0.95f, 0.55f, 0.12f}, {0.95f, 0.55f, 0.12f}, {0, 0, 0, 0},
                              {0.9f, 0.9f, 0.9f},    {0, 0, 0, 0},          {0.95f, 0.55f, 0.12f},
                              {0.95f, 0.55f, 0.12f}};
      for (int k = 0; k < 7; k++) {
        const float inside = std::min(band - static_cast<float>(k), static_cast<float>(k + 1) - band) * 6.0f / 1.9f;
        const float cover = std::clamp(inside + 0.5f, 0.0f, 1.0f) * 0.8f;
        if (cover > 0) img.blend(x, y, colours[k], cover);
      }
    }
  return img;
}

// The mouse cursor: an arrow pointing to the top-left corner.
image cursor() {
  image img(16, 16, rgba{0, 0, 0, 0});
  for (int y = 0; y < 16; y++)
    for (int x = 0; x <= y && x < 16; x++)
      if (x < 12 - y / 3 || x <= y / 2) {
        const bool edge = x == 0 || x == y;
        img.at(x, y) = edge ? rgba{1, 1, 1} : rgba{1, 0.86f, 0.16f};
      }
  return img;
}

// The images of gui\assets\texturelist, in its order (the menus name them
// by these slots).
bool menu_images(const fs::path& assets) {
  const rgba white{1, 1, 1}, light{0.75f, 0.82f, 0.95f}, dark{0, 0, 0, 0.8f};
  const rgba orange{1.0f, 0.62f, 0.15f}, deep_orange{0.78f, 0.36f, 0.05f};
  const struct {
    const char* name;
    image img;
  } images[] = {
      {"background", background()},
      {"button", box(128, 32, {0.18f, 0.30f, 0.52f}, {0.09f, 0.16f, 0.30f}, light)},
      {"button_sel", box(128, 32, orange, deep_orange, white)},
      {"popup", box(128, 32, {0.05f, 0.05f, 0.08f, 0.9f}, {0.05f, 0.05f, 0.08f, 0.9f}, orange)},
      {"console", box(64, 64, {0, 0, 0, 0.8f}, {0, 0, 0, 0.8f}, {0, 0, 0, 0.8f}, 0, 0)},
      {"panel", box(128, 128, {0.04f, 0.07f, 0.14f, 0.82f}, {0.04f, 0.07f, 0.14f, 0.82f}, light, 6)},
      {"gauge_bar", box(128, 16, {0.02f, 0.03f, 0.06f}, {0.10f, 0.12f, 0.18f}, light, 3)},
      {"gauge_fill", box(128, 16, {1.0f, 0.85f, 0.3f}, orange, {0, 0, 0, 0}, 3, 0)},
      {"list", box(128, 128, {0.03f, 0.05f, 0.10f, 0.85f}, {0.03f, 0.05f, 0.10f, 0.85f}, light, 4)},
      {"list_row", box(128, 16, {1.0f, 0.62f, 0.15f, 0.8f}, {0.78f, 0.36f, 0.05f, 0.8f}, {0, 0, 0, 0}, 2, 0)},
      {"button_on", box(128, 32, {0.25f, 0.70f, 0.30f}, {0.10f, 0.40f, 0.15f}, white)},
      {"button_off", box(128, 32, {0.35f, 0.35f, 0.38f}, {0.20f, 0.20f, 0.22f}, dark)},
  };
  bool ok = true;
  for (const auto& i : images)
    ok = assetgen::write_tga(assets / (std::string(i.name) + ".tga"), i.img.flipped(), true) && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: demogen <game folder> <font file>\n");
    return 2;
  }
  const fs::path root = argv[1];
  FT_Library ft;
  if (FT_Init_FreeType(&ft)) return 1;
  const struct {
    const char* name;
    int size;
  } fonts[] = {{"console", 256}, {"stats", 256}, {"title", 512}, {"menu", 512}, {"huge", 1024}};
  for (const auto& f : fonts)
    if (!make_font(ft, argv[2], root, f.name, f.size)) {
      fprintf(stderr, "demogen: cannot make font %s from %s\n", f.name, argv[2]);
      return 1;
    }
  FT_Done_FreeType(ft);
  const fs::path assets = root / "gui" / "assets";
  bool ok = assetgen::write_tga(assets / "gamecursor.tga", cursor().flipped(), true);
  ok = menu_images(assets) && ok;
  // The menu sounds listed in game\sounds, and the stand-in for any sound
  // that is missing.
  const int rate = 22050;
  ok = ok && assetgen::write_wav(assets / "click.wav", assetgen::tone(880, 0.06, rate), rate);
  ok = ok && assetgen::write_wav(assets / "select.wav", assetgen::tone(660, 0.12, rate), rate);
  ok = ok && assetgen::write_wav(root / "null.wav", assetgen::tone(0, 0.05, rate), rate);
  return ok ? 0 : 1;
}
