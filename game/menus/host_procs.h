#pragma once
// The procedures the game lends to the menu library, and the menus' part of
// the per-frame input step.
#include "game/shared/gui_bindings.h"
#include "gui/gui_mox2.h"

void gui_proc_sound();
int gui_proc_action_index(const char* name);
const char* gui_proc_action_key(int index);
gui_rect_handle gui_proc_rect_create();
void gui_proc_rect_set(gui_rect_handle quad, float x, float y, float w, float h);
void gui_proc_rect_draw(gui_rect_handle quad, const int32_t* textures, int index);
int gui_proc_drawtext(int font, float x, float y, const char* text, int align);
// A gauge's setting: by name when there is one, else by index, checked and
// set as every other way of setting it (setting_set); 1 when it took it.
int gui_proc_setting(const char* name, int index, float value);

// Hands the sound settings to the core's sound record.
void snd_apply_settings();

// Settings step after each menu click.
void game_apply_menu_settings();

// A click of a mouse button (key 1 or 2) that no frame has read yet, given to
// the menus while they are up, with the settings step after it.
void menus_take_click();
