/*
 * Finds a glyph by binary search, which needs glyphs sorted by code, falling back to U+FFFD and
 * then to a space.
 */
#include "platform/win32/box_font/box_font.h"

#include <algorithm>

const box_glyph& box_font_glyph(uint32_t code) {
  const box_glyph* end = kBoxFont.glyphs + kBoxFont.count;
  const auto find = [&](uint32_t c) {
    const box_glyph* g = std::lower_bound(kBoxFont.glyphs, end, c, [](const box_glyph& a, uint32_t b) { return a.code < b; });
    return g != end && g->code == c ? g : nullptr;
  };
  if (const box_glyph* g = find(code)) return *g;
  if (const box_glyph* g = find(0xFFFD)) return *g;
  return *find(' ');
}
