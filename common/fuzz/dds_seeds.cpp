// Writes the starting corpus of dds_fuzzer into the folder given: small files
// of the three compressions, with and without mipmaps, and, when
// MOX_DEMO_TREE names the demo game tree, its textures compressed as DXT1,
// DXT3 and DXT5 with every mipmap level (one cut short in its last level).
#include <algorithm>
#include <cstdio>
#include <string>

#include "common/fuzz/demo_seeds.h"
#include "common/tests/dds_fixture.h"
#include "common/tga.h"

namespace {

using demo_seeds::bytes;
namespace fs = std::filesystem;

uint16_t rgb565(const unsigned char* p) {
  return static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
}

void put16(bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(bytes& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One 4 x 4 block's colour part: the darkest and brightest pixel as the two
// end colours, each pixel the nearer of them.
void colour_block(const std::vector<unsigned char>& rgba, int w, int h, int bx, int by, bytes& out) {
  const unsigned char* lo = nullptr;
  const unsigned char* hi = nullptr;
  auto luma = [](const unsigned char* p) { return p[0] * 3 + p[1] * 6 + p[2]; };
  auto at = [&](int x, int y) { return &rgba[(std::min(y, h - 1) * w + std::min(x, w - 1)) * 4]; };
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) {
      const unsigned char* p = at(bx + x, by + y);
      if (!lo || luma(p) < luma(lo)) lo = p;
      if (!hi || luma(p) > luma(hi)) hi = p;
    }
  put16(out, rgb565(hi));
  put16(out, rgb565(lo));
  uint32_t indices = 0;
  for (int i = 0; i < 16; i++) {
    const unsigned char* p = at(bx + i % 4, by + i / 4);
    indices |= static_cast<uint32_t>(luma(hi) - luma(p) > luma(p) - luma(lo) ? 1 : 0) << (2 * i);
  }
  put32(out, indices);
}

void alpha_block(const std::vector<unsigned char>& rgba, int w, int h, int bx, int by, int format, bytes& out) {
  auto alpha = [&](int x, int y) { return rgba[(std::min(y, h - 1) * w + std::min(x, w - 1)) * 4 + 3]; };
  if (format == 3) {
    for (int i = 0; i < 16; i += 2)
      out.push_back(static_cast<uint8_t>((alpha(bx + i % 4, by + i / 4) >> 4) |
                                         (alpha(bx + (i + 1) % 4, by + (i + 1) / 4) & 0xF0)));
    return;
  }
  out.push_back(255);  // DXT5: both end alphas, every index the first
  out.push_back(0);
  for (int i = 0; i < 6; i++) out.push_back(0);
}

// A DDS file of the image (RGBA) in DXT1, 3 or 5 with all its levels.
bytes dds_of(std::vector<unsigned char> rgba, int w, int h, int format) {
  int levels = 1;
  while ((w >> (levels - 1)) > 1 || (h >> (levels - 1)) > 1) levels++;
  bytes out = {'D', 'D', 'S', ' '};
  put32(out, 124);
  put32(out, 0x000A1007);  // caps, height, width, pixel format, mipmap count, linear size
  put32(out, static_cast<uint32_t>(h));
  put32(out, static_cast<uint32_t>(w));
  put32(out, static_cast<uint32_t>(std::max(1, (w + 3) / 4) * std::max(1, (h + 3) / 4) * (format == 1 ? 8 : 16)));
  put32(out, 0);
  put32(out, static_cast<uint32_t>(levels));
  for (int i = 0; i < 11; i++) put32(out, 0);
  put32(out, 32);
  put32(out, 4);  // four-character code
  const char code[4] = {'D', 'X', 'T', static_cast<char>('0' + format)};
  out.insert(out.end(), code, code + 4);
  for (int i = 0; i < 5; i++) put32(out, 0);
  put32(out, 0x401008);  // texture, mipmaps, complex
  for (int i = 0; i < 4; i++) put32(out, 0);
  for (int level = 0; level < levels; level++) {
    for (int by = 0; by < h; by += 4)
      for (int bx = 0; bx < w; bx += 4) {
        if (format != 1) alpha_block(rgba, w, h, bx, by, format, out);
        colour_block(rgba, w, h, bx, by, out);
      }
    // The next level: every second pixel of every second row.
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<unsigned char> half(static_cast<size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; y++)
      for (int x = 0; x < nw; x++)
        std::copy_n(&rgba[(std::min(y * 2, h - 1) * w + std::min(x * 2, w - 1)) * 4], 4, &half[(y * nw + x) * 4]);
    rgba.swap(half);
    w = nw;
    h = nh;
  }
  return out;
}

// The demo tree's textures as DDS files; nothing when there is no tree.
bool put_demo_textures(const std::string& dir) {
  if (!fs::is_directory(demo_seeds::tree())) return true;
  const fs::path corpus_dir = fs::absolute(dir);
  demo_seeds::corpus out(corpus_dir);
  const fs::path home = fs::current_path();
  int made = 0;
  fs::current_path(demo_seeds::tree());  // the reader takes paths inside the game tree
  for (const auto& f : demo_seeds::files("textures", ".tga")) {
    tga_image* image = tga_load(("textures/" + f.filename().string()).c_str());
    if (!image) continue;
    // Small seeds run fast: at most 64 x 64 of the image's top left.
    const int w = std::min(image->width, 64), h = std::min(image->height, 64);
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        std::copy_n(&image->data[(static_cast<size_t>(y) * image->width + x) * image->bytes_per_pixel],
                    image->bytes_per_pixel, &rgba[(y * w + x) * 4]);
    tga_free(image);
    const int formats[3] = {1, 3, 5};
    const bytes dds = dds_of(rgba, w, h, formats[made % 3]);
    out.put(f.stem().string() + ".dds", dds);
    if (made == 0) out.put(f.stem().string() + "_cut.dds", bytes(dds.begin(), dds.end() - 4));
    made++;
  }
  fs::current_path(home);
  return out.ok();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  using dds_fixture::make_dds;
  const std::string dir = argv[1];
  const struct {
    const char* name;
    std::string bytes;
  } seeds[] = {{"dxt1_chain.dds", make_dds(8, 8, 4, "DXT1", 56, '\x55')},
               {"dxt3_single.dds", make_dds(8, 4, 0, "DXT3", 32, '\x11')},
               {"dxt5_short.dds", make_dds(16, 16, 5, "DXT5", 300, '\x77')}};
  bool ok = true;
  for (const auto& s : seeds) {
    FILE* f = std::fopen((dir + "/" + s.name).c_str(), "wb");
    ok = f && std::fwrite(s.bytes.data(), 1, s.bytes.size(), f) == s.bytes.size() && ok;
    if (f) std::fclose(f);
  }
  ok = put_demo_textures(dir) && ok;
  if (!ok) std::perror(dir.c_str());
  return ok ? 0 : 1;
}
