#pragma once
// The menu library's procedures the game binds at start-up by name.
#include "gui/gui_mox2.h"

struct gui_bindings {
  gui_init_fn init;
  gui_draw_fn draw;
  gui_menuproc_fn menuproc;
  gui_getmenulevel_fn getmenulevel;
  gui_setmenulevel_fn setmenulevel;
  gui_addmenu_fn addmenu;
  gui_setpreflist_fn setpreflist;
  gui_setinputfields_fn setinputfields;
  gui_updatecursor_fn updatecursor;
  gui_setfonts_fn setfonts;
  gui_settexture_fn settexture;
  gui_setproc_output_fn setproc_output;
  gui_setproc_consoleproc_fn setproc_consoleproc;
  gui_setproc_sound_fn setproc_sound;
  gui_setproc_blink_fn setproc_blink;
  gui_setproc_convs_fn setproc_convs;
  gui_setproc_drawtext_fn setproc_drawtext;
  gui_setproc_drawrect_fn setproc_drawrect;
  gui_setproc_qbxlisting_fn setproc_qbxlisting;
};

// Null until the menu library is loaded.
extern gui_bindings gui;

// Binds the nineteen procedures through the library's lookup. Returns 1 when
// every one was found.
int gui_bind_all(gui_getProcAddress_fn lookup);

// The main menu, where every page's Main menu button leads and Esc goes out
// of a race.
constexpr int MENU_LEVEL_MAIN = 1;
// The menu level Esc opens during a race: the race menu (resume, restart,
// leave the race). Level 0 holds the items every level shows, so it cannot be
// a page of its own.
constexpr int MENU_LEVEL_RACE = 5;
// The Race page: the list of races, a click on one starts it.
constexpr int MENU_LEVEL_RACES = 2;
// The Settings page, where the game adds what the chosen window and renderer
// would give.
constexpr int MENU_LEVEL_SETTINGS = 3;
// The results, shown when every car has finished.
constexpr int MENU_LEVEL_RESULTS = 31;
