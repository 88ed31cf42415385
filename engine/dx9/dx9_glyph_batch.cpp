#include "engine/dx9/dx9_glyph_batch.h"

#include <cstring>

void dx9_glyph_batch::add(IDirect3DDevice9* d, const float* quad, float dx) {
  if (glyphs_ == kGlyphs) flush(d);
  // The triangles of the strip 0 1 2 3, with their corners in the order the
  // strip hands them over (0 1 2, then 2 1 3): the rasteriser interpolates
  // from the first corner, so another order can pick a neighbouring texel
  // where a sample falls on a texel's edge.
  static constexpr int32_t kStripOrder[kGlyphVertices] = {0, 1, 2, 2, 1, 3};
  float* out = vertices_ + glyphs_ * kGlyphVertices * kVertexFloats;
  for (int32_t corner : kStripOrder) {
    const float* in = quad + corner * kVertexFloats;
    out[0] = in[0] + dx;
    out[1] = in[1], out[2] = in[2], out[3] = in[3], out[4] = in[4];
    out += kVertexFloats;
  }
  ++glyphs_;
}

void dx9_glyph_batch::flush(IDirect3DDevice9* d) {
  const int32_t glyphs = glyphs_;
  glyphs_ = 0;
  if (glyphs == 0 || !d) return;
  if (!buffer_ && FAILED(d->CreateVertexBuffer(kBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                               D3DFVF_XYZ | D3DFVF_TEX1, D3DPOOL_DEFAULT, buffer_.put(),
                                               nullptr))) {
    buffer_.detach();  // a failed call leaves nothing to own
    return;
  }
  const UINT bytes = UINT(glyphs * kGlyphVertices * kVertexFloats) * sizeof(float);
  void* data = nullptr;
  if (FAILED(buffer_->Lock(0, bytes, &data, D3DLOCK_DISCARD)) || !data) return;
  std::memcpy(data, vertices_, bytes);
  buffer_->Unlock();
  d->SetStreamSource(0, buffer_, 0, kVertexFloats * sizeof(float));
  d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, UINT(glyphs * 2));
}
