/*
 * Gives the input interface its clock and cursor: times are millisecond tick counts, and the
 * cursor can be turned into virtual-screen units by the sprite scale.
 */
#include "engine/input_impl.h"

#include <windows.h>

uint32_t input_impl::get_time() { return GetTickCount(); }

int32_t input_impl::get_elapsed() {
  const int32_t start = engine && engine->render ? engine->render->start_time : 0;
  // Unsigned subtraction keeps the difference right across a wrap of the tick count.
  return static_cast<int32_t>(GetTickCount() - static_cast<uint32_t>(start));
}

int32_t pixels_to_virtual(int32_t pixels, float scale) {
  // The test also catches a NaN scale.
  if (!(scale > 0.0f)) return pixels;
  return static_cast<int32_t>(pixels / scale);
}

int32_t* input_impl::get_cursor(int32_t* pos, uint8_t flag) {
  if (!pos) return pos;
  POINT p = {};
  // These are screen coordinates, not client-area ones.
  GetCursorPos(&p);
  int32_t x = p.x, y = p.y;
  if (flag == 1 && engine && engine->sprite) {
    x = pixels_to_virtual(x, engine->sprite->scale_x);
    y = pixels_to_virtual(y, engine->sprite->scale_y);
  }
  pos[0] = x;
  pos[1] = y;
  return pos;
}

int32_t input_impl::set_cursor(int32_t x, int32_t y) { return SetCursorPos(x, y); }
