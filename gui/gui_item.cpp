/*
 * Evaluates menu conditions against numeric settings and gives every item its shared cursor tests,
 * texture choice, text drawing and rectangle setup, all reading the global g_gui state.
 */
#include "gui/gui_item.h"

#include "gui/gui_state.h"
#include "gui/menu_settings.h"

// An unknown operator gives 0, so an enable condition with one always disables its item; a NaN
// setting fails every operator but OP_NOTEQUAL.
int compare_op(int op, float value, float threshold) {
  switch (op) {
    case OP_LESS: return value < threshold;
    case OP_EQUAL: return value == threshold;
    case OP_LEQUAL: return value <= threshold;
    case OP_GREATER: return value > threshold;
    case OP_NOTEQUAL: return value != threshold;
    case OP_GEQUAL: return value >= threshold;
    default: return 0;
  }
}

bool enable_holds(const enable_condition& c) {
  if (c.setting < 0) return true;
  return compare_op(c.op, setting_value(g_gui.numeric, c.setting), c.threshold) == 1;
}

// With neither setting given there is no change; otherwise every given setting must pass its own
// test, b checked before a.
bool texture_change_holds(const texture_condition& c) {
  if (c.setting_a < 0 && c.setting_b < 0) return false;
  if (c.setting_b >= 0 && !compare_op(c.op_b, setting_value(g_gui.numeric, c.setting_b), c.threshold_b))
    return false;
  if (c.setting_a >= 0 && !compare_op(c.op_a, setting_value(g_gui.numeric, c.setting_a), c.threshold_a))
    return false;
  return true;
}

// Sums in 64 bits: positions and sizes come from menu files.
bool gui_item::cursor_over() const {
  const int64_t cx = g_gui.cursor_x, cy = g_gui.cursor_y, x = b_.x, y = b_.y;
  // Half-open bounds: with x 10 and w 5, cursor_x 10 to 14 counts as over and 15 does not.
  return x <= cx && cx < x + b_.w && y <= cy && cy < y + b_.h;
}

bool gui_item::cursor_strictly_in() const {
  const int64_t cx = g_gui.cursor_x, cy = g_gui.cursor_y, x = b_.x, y = b_.y;
  return x < cx && cx < x + b_.w && y < cy && cy < y + b_.h;
}

// Later steps override earlier ones: a disabled item shows its disabled slot even when hovered or
// when backch holds.
int gui_item::chosen_slot() const {
  int slot = b_.backNormal;
  if (texture_change_holds(b_.backch)) slot = b_.backch.slot;
  if (cursor_over() && b_.backSel >= 0) slot = b_.backSel;
  if (!enable_holds(b_.enable)) slot = b_.enable.disabled_slot;
  return slot;
}

void gui_item::draw_text_at(float x, float y, const char* text, int align) const {
  if (host_font_height(b_.font) < 0 || !g_gui.host.draw_text) return;
  g_gui.host.draw_text(b_.font, x, y, text, align);
}

void gui_item::draw_item_text(const char* text) const {
  const float hf = static_cast<float>(host_font_height(b_.font));
  draw_text_at(b_.x + hf / 2.0f, b_.y + b_.h / 2.0f - hf / 2.0f, text, b_.align);
}

gui_rect_handle gui_item::make_rect() const {
  gui_rect_handle rect = host_rect_create();
  host_rect_set(rect, static_cast<float>(b_.x), static_cast<float>(b_.y), static_cast<float>(b_.w),
                static_cast<float>(b_.h));
  return rect;
}
