/*
 * Turns a rectangle measured from the top left into four window-pixel vertices with the origin at
 * the bottom left, counter-clockwise from the bottom left; destroy frees them.
 */
#include "engine/gl/gl_quad.h"

#include <new>

void gl_quad::set(float x, float y, float w, float h, float screen_height, float sx, float sy,
                  float umin, float umax, float vmin, float vmax) {
  destroy();
  vertices = new (std::nothrow) gl_quad_vertex[4];
  if (!vertices) return;
  const float left = x * sx, right = left + w * sx;
  // With screen height 600, y 10, h 20 and scale 1: top 590, bottom 570.
  const float top = screen_height - y * sy, bottom = top - h * sy;
  vertices[0] = {left, bottom, 0, umin, vmin};
  vertices[1] = {right, bottom, 0, umax, vmin};
  vertices[2] = {right, top, 0, umax, vmax};
  vertices[3] = {left, top, 0, umin, vmax};
  vertex_count = 4;
}

void gl_quad::destroy() {
  delete[] vertices;
  vertices = nullptr;
  vertex_count = 0;
}
