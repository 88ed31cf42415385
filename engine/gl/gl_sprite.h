#pragma once
// The 2-D layer of both OpenGL back-ends. They differ only in which of the
// cursor and the centred image are blended (both are alpha-tested).
#include "engine/mox23.h"

class gl_sprite : public mox23_sprite {
 public:
  gl_sprite() : gl_sprite(true, false) {}

  void init() override;
  void draw_cursor(const uint32_t* ids, int32_t index, int32_t size) override;
  void draw_centered(const uint32_t* ids, int32_t index, int32_t size) override;
  mox23_quad* create_quad() override;
  void upload_quad(mox23_quad* quad) override;
  void draw_quad(mox23_quad* quad, const uint32_t* ids, int32_t index) override;
  int32_t reserved(int32_t, int32_t) override { return -1; }

 protected:
  gl_sprite(bool blend_cursor, bool blend_centered)
      : blend_cursor_(blend_cursor), blend_centered_(blend_centered) {}

 private:
  // Draws the quad moved by (dx, dy) window pixels with ids[index].
  void draw_at(mox23_quad* quad, const uint32_t* ids, int32_t index, float dx, float dy);
  // Makes a new cached quad of the given side at (x, y) pixels.
  mox23_quad* make_cached_quad(float x, float y, int32_t size);
  void begin_overlay(bool blend);
  void end_overlay(bool blend);

  bool blend_cursor_;
  bool blend_centered_;
};
