#pragma once
// Glyphs of one line and colour go to the device in one draw: each glyph's
// quad is copied from the font's geometry, moved along the line to where the
// glyph stands, into a dynamic vertex buffer drawn as one triangle list.
#include <d3d9.h>

#include <cstdint>

#include "engine/com_ptr.h"

class dx9_glyph_batch {
 public:
  // Floats of one glyph vertex (x, y, z, u, v) and of one glyph's quad, four
  // vertices in triangle-strip order.
  static constexpr int32_t kVertexFloats = 5;
  static constexpr int32_t kQuadFloats = 4 * kVertexFloats;

  // Queues a quad moved right by dx; a full batch is drawn first.
  void add(IDirect3DDevice9* device, const float* quad, float dx);
  // Draws the queued glyphs with the device's current states and empties the
  // batch.
  void flush(IDirect3DDevice9* device);
  // Releases the vertex buffer, made in the device's own memory, before the
  // device goes; the next flush on a device makes a new one.
  void release_buffer() { buffer_.reset(); }
  // The vertex buffer the batch draws from (null until its first flush).
  IDirect3DVertexBuffer9* buffer() const { return buffer_.get(); }

 private:
  static constexpr int32_t kGlyphs = 256;
  // Two triangles a glyph, in the order the quad's strip draws them.
  static constexpr int32_t kGlyphVertices = 6;
  static constexpr UINT kBytes = kGlyphs * kGlyphVertices * kVertexFloats * sizeof(float);

  float vertices_[kGlyphs * kGlyphVertices * kVertexFloats] = {};
  int32_t glyphs_ = 0;
  com_ptr<IDirect3DVertexBuffer9> buffer_;
};
