#pragma once
// The picture the running game drew last, read back from the back buffer
// (every renderer draws through OpenGL), and looks at parts of it in the
// 1024 x 768 virtual screen's units.
#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/mox23.h"
#include "game/shared/game_state.h"

namespace screen_pixels {

// A rectangle of the virtual screen: from (x0, y0) up to (x1, y1), y down.
struct area {
  int x0, y0, x1, y1;
};

struct picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows from the bottom, as OpenGL reads them

  // The colour (0xRRGGBB) of the window pixel under a virtual-screen point.
  uint32_t at(int x, int y) const {
    const size_t i = offset(static_cast<int>(x * engine->sprite->scale_x), static_cast<int>(y * engine->sprite->scale_y));
    return uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
  }
  // Byte offset of a window pixel counted from the top left.
  size_t offset(int px, int py) const { return (static_cast<size_t>(height - 1 - py) * width + px) * 3; }
};

inline picture last_frame() {
  picture p;
  p.width = static_cast<int>(engine->window->width);
  p.height = static_cast<int>(engine->window->height);
  p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, p.width, p.height, GL_RGB, GL_UNSIGNED_BYTE, p.rgb.data());
  return p;
}

// Window pixels of the area whose colours differ by more than a little.
inline int differing(const picture& a, const picture& b, area in) {
  const float sx = engine->sprite->scale_x, sy = engine->sprite->scale_y;
  int n = 0;
  for (int y = static_cast<int>(in.y0 * sy); y < static_cast<int>(in.y1 * sy); y++)
    for (int x = static_cast<int>(in.x0 * sx); x < static_cast<int>(in.x1 * sx); x++) {
      const size_t i = a.offset(x, y);
      n += std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) + std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > 24;
    }
  return n;
}

// Window pixels of the area in the plain red of the game's warnings.
inline int red_pixels(const picture& p, area in) {
  const float sx = engine->sprite->scale_x, sy = engine->sprite->scale_y;
  int red = 0;
  for (int y = static_cast<int>(in.y0 * sy); y < static_cast<int>(in.y1 * sy); y++)
    for (int x = static_cast<int>(in.x0 * sx); x < static_cast<int>(in.x1 * sx); x++) {
      const size_t i = p.offset(x, y);
      red += p.rgb[i] > 170 && p.rgb[i + 1] < 80 && p.rgb[i + 2] < 80;
    }
  return red;
}

// Window pixels of the whole picture that have exactly this colour.
inline int pixels_of(const picture& p, uint8_t r, uint8_t g, uint8_t b) {
  int n = 0;
  for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) n += p.rgb[i] == r && p.rgb[i + 1] == g && p.rgb[i + 2] == b;
  return n;
}

}  // namespace screen_pixels
