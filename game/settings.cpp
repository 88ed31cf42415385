// The settings lists and the configuration file.
#include "game/settings.h"

#include <cstdio>
#include <string>

#include "common/path_map.h"
#include "console/preflist.h"
#include "game/game_state.h"
#include "game/keys.h"

namespace {

// A numeric setting's name and the value it holds before the configuration is read.
struct numeric_default {
  const char* name;
  float value;
};
// Indexed by setting number: settings_define gives entry i to index i, so the entries must follow
// the numeric setting order.
const numeric_default NUMERIC_DEFAULTS[NUMERIC_SETTING_COUNT] = {
    {"wnd_width", 640},       {"wnd_height", 480},      {"wnd_depth", 16},
    {"wnd_refresh", 60},      {"wnd_fullscreen", 1},    {"filter_min", 1},
    {"filter_mag", 1},        {"aniso_enabled", 0},     {"aniso_acc", 0},
    {"aniso_max", 1},         {"snd_mixer", 0},         {"snd_volume", 100},
    {"snd_reverse", 0},       {"snd_master", 1},        {"snd_music", 1},
    {"snd_menu", 1},          {"use_bumpmapping", 0},   {"use_parallax", 0},
    {"use_compressedtex", 0}, {"load_showconsole", 0},  {"color_scale", 1},
    {"color_trans", 0},       {"aa_lines", 0},          {"vsync", 0},
    {"noshader", 0},          {"alphatest", 1},
};

// Each entry is a name and its default text, in string setting order.
const char* const STRING_DEFAULTS[STRING_SETTING_COUNT][2] = {
    {"player_name", "default"}, {"lastrace", "kdx_tesztp_1"}, {"renderer", "DirectX9"},
    {"lastcar", "mini"},        {"r_r_name", "Demo Karu"},    {"r_r_car", "mini"},
    {"r_r_time", "05:00:00"},   {"r_r_penalty", "100"},       {"r_l_name", "Demo Karu"},
    {"r_l_car", "mini"},        {"r_l_time", "05:00:00"},     {"r_l_penalty", "100"},
};

// One line of the file, cut to 254 characters, ended by a line feed.
bool write_line(FILE* f, std::string line) {
  if (line.size() > 254) line.resize(254);
  line += '\n';
  return fwrite(line.data(), 1, line.size(), f) == line.size();
}

}  // namespace

void settings_define(preflist& numeric, preflist& strings) {
  preflist_create(numeric, NUMERIC_SETTING_COUNT);
  for (int i = 0; i < NUMERIC_SETTING_COUNT; i++)
    preflist_set(numeric, i, NUMERIC_DEFAULTS[i].name, NUMERIC_DEFAULTS[i].value);
  preflist_create_strings(strings, STRING_SETTING_COUNT);
  for (int i = 0; i < STRING_SETTING_COUNT; i++)
    preflist_define_string(strings, i, STRING_DEFAULTS[i][0], STRING_DEFAULTS[i][1]);
}

float setting(numeric_setting index) { return preflist_value(numeric_list, index); }

const char* setting_text(string_setting index) { return preflist_string(strings_list, index); }

int config_save(const char* path) {
  std::string target;
  if (!map_path(path, target, true)) return 0;
  // The lines go into a side file, which is renamed over the target only after every write and the
  // close succeed; a failed save keeps the old file and removes the side file.
  const std::string fresh = target + ".new";
  FILE* f = fopen(fresh.c_str(), "wb");
  if (!f) return 0;
  bool ok = true;
  // Numbers are printed with %g, so 640 is written as "640" and 0.5 as "0.5".
  for (int i = 0; i < numeric_list.count; i++) {
    char value[64];
    snprintf(value, sizeof value, "%g", static_cast<double>(numeric_list.values[i]));
    // Once a write fails, ok stays false and the && skips every later write.
    ok = ok && write_line(f, std::string("seta ") + numeric_list.names[i] + " " + value);
  }
  for (int i = 0; i < strings_list.count; i++)
    ok = ok && write_line(f, std::string("sets ") + strings_list.names[i] + " \"" + strings_list.strings[i] + "\"");
  // Written before the bind lines, so reading the file back clears the old bindings before the
  // saved ones are set.
  ok = ok && write_line(f, "unbindall");
  // Only keys with a non-empty binding get a line.
  for (int key = 0; key < KEY_COUNT; key++)
    if (keybinds[key][0] != '\0')
      ok = ok && write_line(f, std::string("bind ") + key_names.names[key] + " \"" + keybinds[key] + "\"");
  // The close is checked too, since buffered lines may only fail to reach the file at that point.
  ok = (fclose(f) == 0) && ok;
  if (!ok || rename(fresh.c_str(), target.c_str()) != 0) {
    remove(fresh.c_str());
    return 0;
  }
  return 1;
}
