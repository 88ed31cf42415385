/*
 * Draws textured screen quads for the 2-D layer in immediate mode. draw_at switches depth testing
 * off, pushes the pixel projection, shifts by an offset, binds the texture picked from the id
 * array, sends the vertices, then restores. The cursor and centred sprites each cache one quad,
 * rebuilt when their size changes or it is missing.
 */
#include "engine/gl/gl_sprite.h"

#include "engine/gl/gl_2d.h"
#include "engine/gl/gl_quad.h"

namespace {
constexpr int32_t kCachedSize = 16;
}  // namespace

mox23_quad* gl_sprite::create_quad() { return new (std::nothrow) gl_quad; }

void gl_sprite::upload_quad(mox23_quad*) {}  // vertices go out at draw time

mox23_quad* gl_sprite::make_cached_quad(float x, float y, int32_t size) {
  mox23_quad* quad = create_quad();
  if (!quad) return nullptr;
  quad->set(x, y, float(size), float(size), float(engine->window->height), 1, 1, 0, 1, 0, 1);
  upload_quad(quad);
  return quad;
}

void gl_sprite::init() {
  cursor_size = centered_size = kCachedSize;
  cursor_quad = make_cached_quad(0, 0, kCachedSize);
  centered_quad = make_cached_quad(0, 0, kCachedSize);
}

void gl_sprite::draw_at(mox23_quad* q, const uint32_t* ids, int32_t index, float dx, float dy) {
  gl_quad* quad = static_cast<gl_quad*>(q);
  // A quad whose allocation failed has no vertices and draws nothing; so does a null id array or a
  // negative index.
  if (!quad || !quad->vertices || !ids || index < 0) return;
  const mox23_window* w = engine->window;
  glDisable(GL_DEPTH_TEST);
  push_pixel_projection(w->width, w->height);
  glTranslatef(dx, dy, 0);
  glBindTexture(GL_TEXTURE_2D, gl_texture_name(ids[index]));
  glBegin(GL_QUADS);
  for (int32_t i = 0; i < quad->vertex_count; ++i) {
    glTexCoord2f(quad->vertices[i].u, quad->vertices[i].v);
    glVertex2f(quad->vertices[i].x, quad->vertices[i].y);
  }
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
  pop_pixel_projection();
  glEnable(GL_DEPTH_TEST);
}

void gl_sprite::draw_quad(mox23_quad* quad, const uint32_t* ids, int32_t index) {
  draw_at(quad, ids, index, 0, 0);
}

void gl_sprite::begin_overlay(bool blend) {
  // Texels with alpha exactly 0 are discarded; blending is added only when asked.
  glAlphaFunc(GL_GREATER, 0);
  glEnable(GL_ALPHA_TEST);
  if (blend) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
  }
}

void gl_sprite::end_overlay(bool blend) {
  glDisable(GL_ALPHA_TEST);
  if (blend) glDisable(GL_BLEND);
}

void gl_sprite::draw_cursor(const uint32_t* ids, int32_t index, int32_t size) {
  // The old quad is freed before its replacement is built; if create_quad fails the pointer stays
  // null and the next call tries again.
  if (size != cursor_size || !cursor_quad) {
    cursor_size = size;
    if (cursor_quad) cursor_quad->destroy();
    delete cursor_quad;
    cursor_quad = make_cached_quad(0, 0, size);
  }
  POINT cursor = {};
  GetCursorPos(&cursor);
  begin_overlay(blend_cursor_);
  // The quad's top-left corner lands on the cursor's pixel.
  draw_at(cursor_quad, ids, index, float(cursor.x), float(-cursor.y));
  end_overlay(blend_cursor_);
}

void gl_sprite::draw_centered(const uint32_t* ids, int32_t index, int32_t size) {
  if (size != centered_size || !centered_quad) {
    centered_size = size;
    if (centered_quad) centered_quad->destroy();
    delete centered_quad;
    const mox23_window* w = engine->window;
    // An 800 by 600 window and size 64 give x = (800 - 64) >> 1 = 368 and y = 268.
    centered_quad = make_cached_quad(float((w->width - uint32_t(size)) >> 1),
                                     float((w->height - uint32_t(size)) >> 1), size);
  }
  begin_overlay(blend_centered_);
  draw_quad(centered_quad, ids, index);
  end_overlay(blend_centered_);
}
