// Writes the binary files of the demo game tree: the font atlases with their
// description files (rasterised from DejaVu Sans with FreeType), the mouse
// cursor and the menu images. Usage: demogen <game folder>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct image {
  int w, h;
  std::vector<uint8_t> bgra;  // top row first
  image(int w_, int h_) : w(w_), h(h_), bgra(static_cast<size_t>(w_) * h_ * 4, 0) {}
  void set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
    p[0] = b, p[1] = g, p[2] = r, p[3] = a;
  }
};

// Uncompressed 32-bit TGA stored bottom-up, the usual order: the readers
// ignore the origin bit and take the first row in the file as the bottom.
bool write_tga(const fs::path& path, const image& img) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              static_cast<uint8_t>(img.w), static_cast<uint8_t>(img.w >> 8),
                              static_cast<uint8_t>(img.h), static_cast<uint8_t>(img.h >> 8), 32, 0x08};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  const size_t row = static_cast<size_t>(img.w) * 4;
  for (int y = img.h - 1; y >= 0; y--)
    out.write(reinterpret_cast<const char*>(&img.bgra[y * row]), static_cast<std::streamsize>(row));
  return static_cast<bool>(out);
}

// The Unicode character of a code-page 1250 byte, 0 when it has none.
uint32_t cp1250_to_unicode(iconv_t cd, unsigned char c) {
  char in[1] = {static_cast<char>(c)};
  uint32_t out = 0;
  char* ip = in;
  char* op = reinterpret_cast<char*>(&out);
  size_t il = 1, ol = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return 0;
  return out;
}

// One font: a square atlas of 16 x 16 cells and its description file.
bool make_font(FT_Library ft, const char* face_file, const fs::path& root, const std::string& name, int size) {
  FT_Face face;
  if (FT_New_Face(ft, face_file, 0, &face)) return false;
  const int cell = size / 16;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(cell * 3 / 4));
  iconv_t cd = iconv_open("UTF-32LE", "CP1250");
  image atlas(size, size);
  std::string dat = "mox23_font " + name + "\ntexture_src fonts\\" + name + ".tga\ntexture_size " +
                    std::to_string(size) + "\nwidth_size " + std::to_string(size) + "\nheight " +
                    std::to_string(cell) + "\nwidths\n";
  for (int c = 0; c < 256; c++) {
    const int cx = (c % 16) * cell, cy = (c / 16) * cell;
    int advance = cell / 3;
    const uint32_t u = c < 32 ? 0 : cp1250_to_unicode(cd, static_cast<unsigned char>(c));
    if (u && !FT_Load_Char(face, u, FT_LOAD_RENDER)) {
      const FT_GlyphSlot g = face->glyph;
      advance = std::min(cell, static_cast<int>(g->advance.x >> 6));
      const int baseline = cell * 3 / 4;
      for (unsigned y = 0; y < g->bitmap.rows; y++)
        for (unsigned x = 0; x < g->bitmap.width; x++) {
          const int px = cx + g->bitmap_left + static_cast<int>(x);
          const int py = cy + baseline - g->bitmap_top + static_cast<int>(y);
          if (px < cx || px >= cx + cell || py < cy || py >= cy + cell) continue;
          atlas.set(px, py, 255, 255, 255, g->bitmap.buffer[y * g->bitmap.pitch + x]);
        }
    }
    dat += " " + std::to_string(cx) + " " + std::to_string(cx + advance) + "\n";
  }
  dat += "}\n";
  iconv_close(cd);
  FT_Done_Face(face);
  std::ofstream(root / "fonts" / (name + ".dat"), std::ios::binary) << dat;
  return write_tga(root / "fonts" / (name + ".tga"), atlas);
}

image filled(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool frame) {
  image img(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const bool edge = frame && (x < 2 || y < 2 || x >= w - 2 || y >= h - 2);
      img.set(x, y, edge ? 255 : r, edge ? 255 : g, edge ? 255 : b, edge ? 255 : a);
    }
  return img;
}

// An arrow pointing to the top-left corner.
image cursor() {
  image img(16, 16);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x <= y / 1 && x < 16; x++)
      if (x < 12 - y / 3 || x <= y / 2) {
        const bool edge = x == 0 || x == y;
        img.set(x, y, 255, edge ? 255 : 220, edge ? 255 : 40, 255);
      }
  return img;
}

void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A short tone as a 16-bit mono WAV file at 22050 Hz, fading out; a
// frequency of 0 gives silence.
bool write_wav(const fs::path& path, double frequency, double seconds) {
  const uint32_t rate = 22050;
  const uint32_t samples = static_cast<uint32_t>(rate * seconds);
  std::string data;
  for (uint32_t i = 0; i < samples; i++) {
    const double fade = 1.0 - static_cast<double>(i) / samples;
    const double v = 0.3 * fade * std::sin(2 * M_PI * frequency * i / rate);
    put16(data, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
  }
  std::string file = "RIFF";
  put32(file, 36 + static_cast<uint32_t>(data.size()));
  file += "WAVEfmt ";
  put32(file, 16);
  put16(file, 1);         // PCM
  put16(file, 1);         // mono
  put32(file, rate);
  put32(file, rate * 2);  // bytes per second
  put16(file, 2);         // block align
  put16(file, 16);        // bits per sample
  file += "data";
  put32(file, static_cast<uint32_t>(data.size()));
  file += data;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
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
  bool ok = write_tga(assets / "gamecursor.tga", cursor());
  ok = ok && write_tga(assets / "background.tga", filled(64, 64, 20, 40, 70, 255, false));
  ok = ok && write_tga(assets / "button.tga", filled(64, 16, 40, 80, 140, 255, true));
  ok = ok && write_tga(assets / "button_sel.tga", filled(64, 16, 200, 120, 30, 255, true));
  ok = ok && write_tga(assets / "popup.tga", filled(64, 16, 10, 10, 10, 220, true));
  ok = ok && write_tga(assets / "console.tga", filled(64, 64, 0, 0, 0, 200, false));
  // The menu sounds listed in game\sounds, and the stand-in for any sound
  // that is missing.
  ok = ok && write_wav(assets / "click.wav", 880, 0.06);
  ok = ok && write_wav(assets / "select.wav", 660, 0.12);
  ok = ok && write_wav(root / "null.wav", 0, 0.05);
  return ok ? 0 : 1;
}
