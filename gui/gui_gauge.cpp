// The gauge: a bar that shows a numeric setting as a filled part and sets it
// from the click position.
#include <cstdio>

#include "gui/gui_item.h"
#include "gui/gui_state.h"
#include "gui/menu_format.h"
#include "gui/menu_settings.h"

namespace {

class gui_gauge : public gui_item {
 public:
  explicit gui_gauge(const item_block& b) : gui_item(b), bar_(make_rect()), fill_(host_rect_create()) {}
  int type() const override { return ITEM_GAUGE; }

  void draw() override {
    const float v = setting_value(g_gui.numeric, b_.optID);
    if (!enable_holds(b_.enable)) {
      host_rect_draw(bar_, b_.enable.disabled_slot);
    } else {
      host_rect_draw(bar_, b_.backNormal);
      draw_fill(v);
    }
    menu_format_floats(text_, b_.mask, &v, 1);
    draw_item_text(text_);
  }

  void click(int) override {
    if (!enable_holds(b_.enable)) return;
    const int64_t cx = g_gui.cursor_x, cy = g_gui.cursor_y, x = b_.x, y = b_.y;
    if (x <= cx && cx <= x + b_.w && y <= cy && cy <= y + b_.h && b_.w > 0) {
      const float range = b_.gaugeMax - b_.gaugeMin;
      const float value = b_.gaugeMin + range * (static_cast<float>(cx - x) / static_cast<float>(b_.w));
      // The host sets the setting, checking the value as every other way of
      // setting it does: through its setter, else by the "seta" line of a
      // named setting; the list is written here only for a host with
      // neither.
      if (g_gui.host.setting) {
        g_gui.host.setting(b_.optName[0] ? b_.optName : nullptr, b_.optName[0] ? -1 : b_.optID, value);
      } else if (b_.optName[0] && g_gui.host.console) {
        char line[320];
        std::snprintf(line, sizeof line, "seta %s %f", b_.optName, static_cast<double>(value));
        host_console(line);
      } else {
        setting_set_value(g_gui.numeric, b_.optID, value);
      }
      if (b_.click_open != -1) g_gui.pending_level = b_.click_open;
      host_console(b_.click[0]);
      host_console(b_.click[1]);
    }
    host_sound();
  }

 private:
  // The fill grows from the base's position: right for values above the
  // base, left for values below it. A gauge without a range has no fill.
  void draw_fill(float v) {
    const float range = b_.gaugeMax - b_.gaugeMin;
    if (range == 0.0f || b_.w <= 0) return;
    const float w = static_cast<float>(b_.w);
    const float start = w * (b_.gaugeBase - b_.gaugeMin) / range;
    const float fill = (v - b_.gaugeBase) / range * w;
    const float x = static_cast<float>(b_.x), y = static_cast<float>(b_.y), h = static_cast<float>(b_.h);
    if (fill > 0)
      host_rect_set(fill_, x + start, y, fill, h);
    else
      host_rect_set(fill_, x + start + fill, y, -fill, h);
    host_rect_draw(fill_, b_.backSel);
  }

  gui_rect_handle bar_, fill_;
};

}  // namespace

gui_item* make_gauge(const item_block& block) { return new gui_gauge(block); }
