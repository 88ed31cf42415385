#pragma once
// The library's state: one instance, in the library, set by the host through
// the procedures of the name table.
#include <cstdint>

#include "gui/gui_mox2.h"

class gui_item;

struct gui_host {
  gui_output_proc output = nullptr;
  gui_console_proc console = nullptr;
  gui_sound_proc sound = nullptr;
  gui_blink_proc blink = nullptr;
  gui_action_index_proc action_index = nullptr;
  gui_action_key_proc action_key = nullptr;
  gui_drawtext_proc draw_text = nullptr;
  gui_rect_create_proc rect_create = nullptr;
  gui_rect_set_proc rect_set = nullptr;
  gui_rect_draw_proc rect_draw = nullptr;
  gui_listing_proc listing = nullptr;
  gui_setting_proc setting = nullptr;
};

struct gui_library {
  gui_item* head = nullptr;  // item list, drawing and click order
  gui_item* tail = nullptr;
  int32_t item_count = 0;
  bool items_full_told = false;  // the warning that all menus are full is given once
  int32_t level = 0;
  int32_t pending_level = 0;  // -1: no click asked for a level yet
  int32_t popup_level = 0;    // -1: no popup open
  int32_t cursor_x = 0, cursor_y = 0;
  int32_t textures[GUI_TEXTURE_SLOTS] = {};
  preflist* numeric = nullptr;
  preflist* strings = nullptr;
  keynames* keys = nullptr;
  font_record** fonts = nullptr;
  keyinput_state* key_input = nullptr;
  textinput_state* text_input = nullptr;
  gui_host host;
};

extern gui_library g_gui;

// Host calls that tolerate a procedure the host has not set.
void host_print(const char* text);  // printed as text, never as a format
void host_console(const char* line);  // an empty line is not run
void host_sound();
gui_rect_handle host_rect_create();
void host_rect_set(gui_rect_handle rect, float x, float y, float w, float h);
// Draws the rectangle with texture table entry `slot`; nothing when the slot
// is outside 0..63.
void host_rect_draw(gui_rect_handle rect, int slot);
// Height of font `font`; -1 when the table has no such font.
int host_font_height(int font);
