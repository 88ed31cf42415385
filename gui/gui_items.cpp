// Background, caption, text, key-input and text-input items.
#include <cstdio>

#include "common/text_utils.h"
#include "gui/gui_item.h"
#include "gui/gui_state.h"
#include "gui/menu_format.h"
#include "gui/menu_settings.h"

namespace {

class gui_background : public gui_item {
 public:
  explicit gui_background(const item_block& b) : gui_item(b), rect_(make_rect()) {}
  int type() const override { return ITEM_BACKGROUND; }
  void draw() override {
    // Hover uses the strict interior test, so a cursor on the edge still shows backNormal; backSel
    // -1 turns hovering off.
    const bool hovered = cursor_strictly_in() && b_.backSel >= 0;
    host_rect_draw(rect_, hovered ? b_.backSel : b_.backNormal);
  }
  void click(int) override {}

 private:
  gui_rect_handle rect_;
};

// Captions and texts react to clicks alike: commands, then the level or popup.
class gui_button : public gui_item {
 public:
  explicit gui_button(const item_block& b) : gui_item(b), rect_(make_rect()) {}
  // Only buttons 0 and 1 have targets; a disabled item, a cursor outside, or another button
  // returns before any command or sound.
  void click(int button) override {
    if (!enable_holds(b_.enable) || !cursor_over()) return;
    const click_target* target = button == 0 ? &b_.left : button == 1 ? &b_.right : nullptr;
    if (!target) return;
    host_console(target->command[0]);
    host_console(target->command[1]);
    // The first item that asks for a level in this dispatch wins.
    if (target->level != -1 && g_gui.pending_level == -1) {
      // Popup modes change popup_level at once, so later items in the same gui_menuproc walk are
      // already tested against it; a plain switch waits in pending_level until the walk ends.
      // Closing also needs a level other than -1.
      if (target->mode == CLICK_POPUP)
        g_gui.popup_level = target->level;
      else if (target->mode == CLICK_CLOSE_POPUP)
        g_gui.popup_level = -1;
      else
        g_gui.pending_level = target->level;
    }
    host_sound();
  }

 protected:
  void draw_with_text() {
    host_rect_draw(rect_, chosen_slot());
    draw_item_text(text_);
  }
  gui_rect_handle rect_;
};

class gui_caption : public gui_button {
 public:
  using gui_button::gui_button;
  int type() const override { return ITEM_CAPTION; }
  void draw() override {
    // The four named settings are read afresh on every draw, and the caption is the format string
    // they fill.
    float values[4];
    for (int i = 0; i < 4; ++i) values[i] = setting_value_by_name(g_gui.numeric, b_.names[i]);
    menu_format_floats(text_, b_.caption, values, 4);
    draw_with_text();
  }
};

class gui_text : public gui_button {
 public:
  using gui_button::gui_button;
  int type() const override { return ITEM_TEXT; }
  void draw() override {
    menu_format_text(text_, b_.mask, setting_string(g_gui.strings, b_.strID));
    draw_with_text();
  }
};

class gui_keyinput : public gui_item {
 public:
  explicit gui_keyinput(const item_block& b) : gui_item(b), rect_(make_rect()) {}
  int type() const override { return ITEM_KEYINPUT; }
  void draw() override {
    host_rect_draw(rect_, chosen_slot());
    const char* key = "";
    // A negative action or no key-name procedure leaves the key text empty.
    if (b_.action >= 0 && g_gui.host.action_key) key = g_gui.host.action_key(b_.action);
    menu_format_text(text_, b_.mask, key);
    draw_item_text(text_);
  }
  // A click on the item arms key capture in the host's shared state; the sound plays on any
  // enabled click, on the item or not.
  void click(int) override {
    if (!enable_holds(b_.enable)) return;
    if (cursor_over() && b_.action >= 0 && g_gui.key_input) {
      g_gui.key_input->active = 1;
      g_gui.key_input->action = b_.action;
    }
    host_sound();
  }

 private:
  gui_rect_handle rect_;
};

class gui_textinput : public gui_item {
 public:
  explicit gui_textinput(const item_block& b) : gui_item(b), rect_(make_rect()) {}
  int type() const override { return ITEM_TEXTINPUT; }
  void draw() override {
    host_rect_draw(rect_, chosen_slot());
    const char* value = setting_string(g_gui.strings, b_.strID);
    // While this item is edited and blink() returns 1, the raw value gets a trailing underscore
    // and the mask is not used.
    if (being_edited() && g_gui.host.blink && g_gui.host.blink() == 1)
      std::snprintf(text_, sizeof text_, "%s_", value);
    else
      menu_format_text(text_, b_.mask, value);
    draw_item_text(text_);
  }
  void click(int) override {
    if (!enable_holds(b_.enable)) return;
    textinput_state* state = g_gui.text_input;
    // Editing starts only for a string setting that setting_checked accepts; the current value is
    // copied into the shared edit buffer, padded to its size.
    if (cursor_over() && state && setting_checked(g_gui.strings, b_.strID) >= 0) {
      state->active = 1;
      state->strIndex = b_.strID;
      state->maxLength = b_.maxLength;
      str_copy_pad(setting_string(g_gui.strings, b_.strID), state->text, sizeof state->text);
    }
    host_sound();
  }

 private:
  bool being_edited() const {
    const textinput_state* state = g_gui.text_input;
    return state && state->active && state->strIndex == b_.strID;
  }
  gui_rect_handle rect_;
};

}  // namespace

gui_item* make_gauge(const item_block& block);
gui_item* make_filelist(const item_block& block);

// Gauge and file list are built by their own files; a kind outside the enum gives nullptr.
gui_item* make_item(item_kind kind, const item_block& block) {
  switch (kind) {
    case ITEM_BACKGROUND: return new gui_background(block);
    case ITEM_CAPTION: return new gui_caption(block);
    case ITEM_KEYINPUT: return new gui_keyinput(block);
    case ITEM_TEXT: return new gui_text(block);
    case ITEM_TEXTINPUT: return new gui_textinput(block);
    case ITEM_GAUGE: return make_gauge(block);
    case ITEM_FILELIST: return make_filelist(block);
  }
  return nullptr;
}
