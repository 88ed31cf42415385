#pragma once
// The game's global state that the parts of the game program share.
#include <cstdint>

#include "console/console_mox2.h"
#include "gui/gui_mox2.h"

class core_mox2;
struct snd_settings;
class obj_world;
class free_camera;
class mox23_quad;
struct mox23_engine;

constexpr int MENU_TEXTURE_SLOTS = 64;
constexpr int FONT_SLOTS = 16;
constexpr int CONSOLE_SCROLL_END = 998;
constexpr const char* SCRATCH_FILE = "base\\cache.tmp";

extern core_mox2* core;
extern mox23_engine* engine;
extern free_camera* camera;
extern snd_settings* sound_settings;  // the core's record, written by snd_apply_settings
extern obj_world* click_sound;        // the menu's click, with the select sound as its next object

extern int menu_active;
extern int console_open;
extern int console_scroll;  // first log line the console shows
extern int show_fps;
extern int show_statistics;
extern int draw_2d;
extern uint8_t solid_fill;
extern uint8_t race_loaded;
extern uint8_t race_stopped;
extern int devmode;
extern int campaign;
extern int32_t saved_cursor[2];  // virtual-screen units

extern uint32_t cursor_texture[1];
extern uint32_t menu_textures[MENU_TEXTURE_SLOTS];
extern int menu_texture_count;  // slots loaded from the texture list
extern mox23_quad* console_quad;
extern char cheat_message[255];
extern float light_angle;

// The two settings lists.
extern preflist numeric_list;
extern preflist strings_list;

// The console library's procedures, null until it is loaded.
extern con_process_proc console_process;

// Runs one console line through the console library (nothing before it is
// loaded).
void console_run(const char* line);
