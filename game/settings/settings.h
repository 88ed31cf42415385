#pragma once
// The settings lists with their defaults, and the configuration file.
#include <cstddef>
#include <string>
#include <vector>

#include "gui/gui_mox2.h"

struct window_mode;

// Numeric settings by index.
enum numeric_setting {
  SET_WND_WIDTH, SET_WND_HEIGHT, SET_WND_DEPTH, SET_WND_REFRESH, SET_WND_FULLSCREEN,
  SET_FILTER_MIN, SET_FILTER_MAG, SET_ANISO_ENABLED, SET_ANISO_ACC, SET_ANISO_MAX,
  SET_SND_MIXER, SET_SND_VOLUME, SET_SND_REVERSE, SET_SND_MASTER, SET_SND_MUSIC, SET_SND_MENU,
  SET_USE_BUMPMAPPING, SET_USE_PARALLAX, SET_USE_COMPRESSEDTEX, SET_LOAD_SHOWCONSOLE,
  SET_COLOR_SCALE, SET_COLOR_TRANS, SET_AA_LINES, SET_VSYNC, SET_NOSHADER, SET_ALPHATEST,
  NUMERIC_SETTING_COUNT
};

// String settings by index.
enum string_setting {
  STR_PLAYER_NAME, STR_LASTRACE, STR_RENDERER, STR_LASTCAR,
  STR_R_R_NAME, STR_R_R_CAR, STR_R_R_TIME, STR_R_R_PENALTY,
  STR_R_L_NAME, STR_R_L_CAR, STR_R_L_TIME, STR_R_L_PENALTY,
  STRING_SETTING_COUNT
};

constexpr const char* CONFIG_FILE = "base\\config.cfg";
// The longest line /savecfg writes.
constexpr size_t CONFIG_LINE_MAX = 1000;

// The values a numeric setting accepts: min to max, and only whole numbers
// for counts and modes.
struct setting_limits {
  float min, max;
  bool whole;
};

// Makes both lists with their defaults.
void settings_define(preflist& numeric, preflist& strings);

// Value of a numeric setting of the game's list. Every value in the list got
// there through setting_set, so it is one the setting takes.
float setting(numeric_setting index);

setting_limits setting_limits_of(int index);

// The one way a numeric setting is set: the console's seta and toggle, the
// menu gauges (through the procedure the game lends the menu library) and
// start-up all come here, and the value is checked here, once. A
// whole-number setting takes the nearest whole number (a fraction sent by a
// menu gauge); a value outside the setting's range (NaN and infinities
// included) is refused with a warning that names the setting, the `typed`
// text (the value itself when there is none) and the value it keeps.
// Returns 1 when the setting took the value.
int setting_set(int index, double value, const char* typed = nullptr);
// The same for the setting called `name` (any case; a name that is no
// setting may give its index as a number). A name that is none is told and
// sets nothing.
int setting_set_named(const char* name, double value, const char* typed = nullptr);
// The index of the numeric setting called `name` (as setting_set_named finds
// it), -1 when there is none.
int setting_index(const char* name);

// The one way a string setting is set: the text, cut to 254 characters.
// Returns 1 when `index` names a string setting.
int setting_set_text(int index, const char* text);
const char* setting_text(string_setting index);

// The window the settings hold: width, height and refresh rate.
window_mode window_setting();

// A renderer setting that names the renderer without shaders
// ("DirectX9_noshader") becomes the renderer's family ("DirectX9") with the
// noshader switch on, so the "Without shaders" switch shows, and changes,
// what the next start uses.
void renderer_setting_settle();

// Writes the settings and the key bindings as console lines through
// file_write, so a failed write never leaves a cut configuration behind. The
// lines of the old file that say something else (scripts it runs, comments,
// lines the game does not know) are kept, byte for byte, before the written
// ones. Refused while start-up reads the configuration and when that read was
// cut short: the lines not yet read would be lost. Returns 1 when written;
// otherwise 0, with the reason in `why` when given.
int config_save(const char* path, std::string* why = nullptr);

// Start-up reads the configuration from config_read_begin to config_read_end.
// A save asked for in between (a /savecfg line of the file, or of a script it
// runs) would hold the values of the lines read so far and write them over
// the lines still to come: it waits for the read's end instead.
void config_read_begin();
// The read has ended, whole or cut short. True when a save waits for it.
bool config_read_end(bool whole);
// True, and the save noted, while the configuration is being read.
bool config_save_waits();

// Writes the current values of the given string settings into the
// configuration file and leaves the rest of the file as it is: their old
// lines go and new ones end the file. Refused while start-up reads the file. Without a file the whole configuration
// is written, as start-up does. Both saves read the old file up to
// kGameFileMaxBytes: a longer one is left as it is, with the reason.
// Written as config_save writes; returns 1 when written, otherwise 0 with the
// reason in `why` when given.
int config_save_strings(const char* path, const std::vector<string_setting>& which, std::string* why = nullptr);
