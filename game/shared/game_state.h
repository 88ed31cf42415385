#pragma once
// The game's state that the parts of the game program share. Besides the
// other libraries' interfaces and the settings lists, it is kept in records
// by how long it lives: the process record (`game`) for what start-up loads
// for the whole run and the screen record (`screen`) for what each frame
// shows; the loaded race has a record of its own (loaded_race.h). Each record
// says when it is wiped; its reset gives the values it then holds.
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
// The console covers the virtual screen from its top down to here.
constexpr int CONSOLE_HEIGHT = 496;
constexpr const char* SCRATCH_FILE = "base\\cache.tmp";

// The other libraries' interfaces: bound by start-up for the whole process,
// null until then (a test points them at its stand-ins).
extern core_mox2* core;
extern mox23_engine* engine;
extern free_camera* camera;
extern snd_settings* sound_settings;  // the core's record, written by snd_apply_settings
extern con_process_proc console_process;  // the console library's, null until it is loaded

// The two settings lists: made by start-up and lent to the console and menu
// libraries for the whole process.
extern preflist numeric_list;
extern preflist strings_list;

// What the process keeps from start-up to its end: the menus' and the
// console's images, quad and sounds that start-up loads, and the cheat
// switches of /setp. Never wiped while the game runs; its reset gives the
// values the process starts with, for a test that starts over.
struct process_state {
  uint32_t cursor_texture[1] = {0};
  uint32_t menu_textures[MENU_TEXTURE_SLOTS] = {};
  int menu_texture_count = 0;  // slots loaded from the texture list
  mox23_quad* console_quad = nullptr;
  obj_world* click_sound = nullptr;  // the menu's click, with the select sound as its next object
  int devmode = 0;  // devmode or campaign at 1 allows /timescale and /addobj
  int campaign = 0;
  char cheat_message[255] = "Cheats not avaible on this server.";
};
extern process_state game;
void process_state_reset();

// How the screen is drawn: the menus, the console, the counters, the 2-D
// layer and the world's fill. Wiped when start-up draws its first picture,
// the main menu with the console shut; changed afterwards by the player and
// the console commands.
struct screen_state {
  int menu_active = 1;  // the menus are drawn and take the clicks
  int console_open = 0;  // the drop-down console is drawn and takes the keys
  int console_scroll = CONSOLE_SCROLL_END;  // first log line the console shows
  int show_fps = 1;  // the frame-rate counter, drawn at 1
  int show_statistics = 1;  // the five statistics lines, drawn at 1
  int draw_2d = 1;  // the player's HUD, the say lines and the race HUD
  uint8_t solid_fill = 1;  // 0 draws the world in wireframe
  int32_t saved_cursor[2] = {0, 0};  // virtual-screen units, kept while the menus are away
  float light_angle = 0;  // the light's place on its circle, moved on each frame
};
extern screen_state screen;
void screen_state_reset();

// Why the menus come up or go away. Each occasion also leaves the menu page
// and the mouse cursor as it needs them.
enum class menu_reason {
  command,       // /showMenu: the page and the cursor stay
  race_loaded,   // the menus go; the main menu waits behind the race
  race_stopped,  // /stoprace: the menus over the halted race
  race_resumed,  // /resumerace: back to the race
  race_left,     // /unloadrace: the menus back; the cursor where they left it
                 // when they were away, else where the player has it
  escape,        // Esc in a running race: the race menu with the cursor back,
                 // or back to the race with the cursor kept
};

// Shows (true) or hides the menus: the one place menu_active changes once
// start-up has drawn its first picture.
void show_menu(bool shown, menu_reason why);

// The console drops down or goes: the console key's /toggleconsole, or Tab
// typed into the console's line. The one place console_open changes once
// start-up has drawn its first picture.
void toggle_console();

// Keeps the cursor's place (in virtual-screen units) for when the menus come
// back, and puts it back there (in pixels, as the system wants it). Only
// menus that come back from away move it: while they are up the player's
// hand has the pointer, and moving it would send the next click elsewhere.
void save_cursor();
void restore_saved_cursor();

