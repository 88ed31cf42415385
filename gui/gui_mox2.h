#pragma once
// gui_mox2: the menu library. The game loads base/gui_mox2 at run time, binds
// the exports (underscore names) and reaches everything else through
// gui_getProcAddress. The library draws, plays and runs nothing itself: every
// effect goes through the host procedures below, and every setting it shows or
// changes lives in the host's settings lists.
//
// This header is shared by the library and the host (the game): records passed
// by pointer between the two must have the same layout on both sides.
#include <cstdint>

#include "common/output.h"

// Records owned by other deliverables; the library only passes or reads them.
struct qbx_file;      // an open menu file held in memory (pack library)
struct file_listing;  // file names of one folder and extension (pack library)
struct font_record;   // one engine font; the library reads its height only
struct keynames;      // the game's key-name table; kept, never read

// One settings list of the game (numeric or string), lent by pointer to the
// menu and console libraries, which read and change values in place.
struct preflist {
  char (*names)[255];  // count names, matched case-insensitively
  union {
    float* values;         // numeric list: count values
    char (*strings)[255];  // string list: count zero-padded texts
  };
  int32_t count;
  int32_t readonly;  // 1: the guarded setters of the numeric list do nothing
};

// Set by the library when a key-input item is clicked: the host captures the
// next key press for `action` and clears `active`.
struct keyinput_state {
  uint8_t active;
  int32_t action;
};

// Set by the library when a text-input item is clicked: the host edits string
// setting `strIndex` (at most `maxLength` characters) and clears `active`.
struct textinput_state {
  uint8_t active;
  int32_t strIndex;
  int32_t maxLength;
  char text[255];  // the value when editing began, zero-padded
};

// A screen rectangle made by the host (the engine's quad). Pointer-sized so that
// a 64-bit quad pointer passes through unchanged.
typedef intptr_t gui_rect_handle;

enum { GUI_TEXTURE_SLOTS = 64, GUI_FONT_SLOTS = 16, GUI_PROC_COUNT = 19 };
#define GUI_VERSION 0xC2FD1300u

// Host procedures. The output procedure is the game's printf-style console
// print; the library passes texts it did not write only as "%s" arguments.
typedef mox_output_proc gui_output_proc;
typedef void (*gui_console_proc)(const char* line);
typedef void (*gui_sound_proc)(void);
typedef int (*gui_blink_proc)(void);
typedef int (*gui_action_index_proc)(const char* action_name);
typedef const char* (*gui_action_key_proc)(int action);
typedef int (*gui_drawtext_proc)(int font, float x, float y, const char* text, int align);
typedef gui_rect_handle (*gui_rect_create_proc)(void);
typedef void (*gui_rect_set_proc)(gui_rect_handle rect, float x, float y, float w, float h);
typedef void (*gui_rect_draw_proc)(gui_rect_handle rect, const int32_t* textures, int slot);
// Fills listing->names (malloc'ed, count x 255 bytes; the library frees them)
// and listing->count for the listing's folder and extension. Result unused.
typedef int (*gui_listing_proc)(int flags, file_listing* listing);

// The 19 procedures of the name table, in table order.
typedef void (*gui_init_fn)(qbx_file* file);
typedef void (*gui_draw_fn)(void);
typedef void (*gui_menuproc_fn)(int button);
typedef void (*gui_setmenulevel_fn)(int level, int popup);
typedef int (*gui_getmenulevel_fn)(void);
typedef void (*gui_addmenu_fn)(qbx_file* file);
typedef void (*gui_setpreflist_fn)(preflist* numeric, preflist* strings, keynames* keys);
typedef void (*gui_updatecursor_fn)(int x, int y);
typedef void (*gui_setfonts_fn)(font_record** fonts);
typedef void (*gui_settexture_fn)(int slot, int texture_id);
typedef void (*gui_setinputfields_fn)(keyinput_state* keys, textinput_state* texts);
typedef void (*gui_setproc_output_fn)(gui_output_proc proc);
typedef void (*gui_setproc_consoleproc_fn)(gui_console_proc proc);
typedef void (*gui_setproc_sound_fn)(gui_sound_proc proc);
typedef void (*gui_setproc_blink_fn)(gui_blink_proc proc);
typedef void (*gui_setproc_convs_fn)(gui_action_index_proc index, gui_action_key_proc key);
typedef void (*gui_setproc_drawtext_fn)(gui_drawtext_proc proc);
typedef void (*gui_setproc_drawrect_fn)(gui_rect_create_proc create, gui_rect_set_proc set,
                                        gui_rect_draw_proc draw);
typedef void (*gui_setproc_qbxlisting_fn)(gui_listing_proc proc);

// Exports.
typedef uint32_t (*gui_getVersion_fn)(void);
typedef void* (*gui_getProcAddress_fn)(const char* name);
typedef const char* (*gui_getProcList_fn)(const char* separator);

// Beside the name table: the host's typed setter of numeric settings, lent
// through the export gui_setproc_setting. Given one, a gauge sets its setting
// through it alone, by name when the gauge names its setting (index -1 then),
// else by index; the host checks the value and answers 1 when the setting
// took it, 0 when not. Without one, a gauge sends its "seta" line.
typedef int (*gui_setting_proc)(const char* name, int index, float value);
typedef void (*gui_setproc_setting_fn)(gui_setting_proc proc);

extern "C" {
uint32_t gui_getVersion(void);
// The procedure of that name (case-insensitive); an unknown name ends the process.
void* gui_getProcAddress(const char* name);
// The 19 names joined by `separator`, in a library buffer valid until the next call.
const char* gui_getProcList(const char* separator);
uint32_t _gui_getVersion(void);
void* _gui_getProcAddress(const char* name);
const char* _gui_getProcList(const char* separator);
void gui_setproc_setting(gui_setting_proc proc);
void _gui_setproc_setting(gui_setting_proc proc);
}
