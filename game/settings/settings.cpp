// The settings lists and the configuration file.
#include "game/settings/settings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/file_read.h"
#include "common/file_write.h"
#include "common/parse_line.h"
#include "common/path_map.h"
#include "common/text_lines.h"
#include "common/text_utils.h"
#include "console/preflist.h"
#include "game/input/input.h"
#include "game/settings/window_sizes.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"

namespace {

// Each numeric setting with its default and the values it accepts. Counts
// and modes take whole numbers; every range keeps the engine's conversions
// defined and the game able to start.
struct numeric_definition {
  const char* name;
  float value;
  setting_limits limits;
};
constexpr bool WHOLE = true, FRACTION = false;
const numeric_definition NUMERIC_DEFINITIONS[NUMERIC_SETTING_COUNT] = {
    {"wnd_width", 640, {320, 7680, WHOLE}},
    {"wnd_height", 480, {200, 4320, WHOLE}},
    {"wnd_depth", 16, {16, 32, WHOLE}},
    {"wnd_refresh", 60, {0, 500, WHOLE}},
    {"wnd_fullscreen", 1, {0, 1, WHOLE}},
    {"filter_min", 1, {0, 3, WHOLE}},
    {"filter_mag", 1, {0, 3, WHOLE}},
    {"aniso_enabled", 0, {0, 1, WHOLE}},
    {"aniso_acc", 0, {0, 16, WHOLE}},
    {"aniso_max", 1, {0, 64, WHOLE}},
    {"snd_mixer", 0, {0, 255, WHOLE}},
    {"snd_volume", 100, {0, 100, FRACTION}},
    {"snd_reverse", 0, {0, 1, WHOLE}},
    {"snd_master", 1, {0, 1, WHOLE}},
    {"snd_music", 1, {0, 1, WHOLE}},
    {"snd_menu", 1, {0, 1, WHOLE}},
    {"use_bumpmapping", 0, {0, 1, WHOLE}},
    {"use_parallax", 0, {0, 1, WHOLE}},
    {"use_compressedtex", 0, {0, 1, WHOLE}},
    {"load_showconsole", 0, {0, 2, WHOLE}},  // 2: the popup and the console
    {"color_scale", 1, {0, 10, FRACTION}},
    {"color_trans", 0, {-1, 1, FRACTION}},
    {"aa_lines", 0, {0, 1, WHOLE}},
    {"vsync", 0, {0, 1, WHOLE}},
    {"noshader", 0, {0, 1, WHOLE}},
    {"alphatest", 1, {0, 2, WHOLE}},  // 2 draws no world
};

const char* const STRING_DEFAULTS[STRING_SETTING_COUNT][2] = {
    {"player_name", "default"}, {"lastrace", "kdx_tesztp_1"}, {"renderer", "DirectX9"},
    {"lastcar", "mini"},        {"r_r_name", "Demo Karu"},    {"r_r_car", "mini"},
    {"r_r_time", "05:00:00"},   {"r_r_penalty", "100"},       {"r_l_name", "Demo Karu"},
    {"r_l_car", "mini"},        {"r_l_time", "05:00:00"},     {"r_l_penalty", "100"},
};

// One line of the file, ended by a line feed. The longest line the file can
// hold (a 254-character value whose every character is a quote) still fits
// the line a script reads, so every value comes back whole.
void append_line(std::string& text, std::string line) {
  if (line.size() > CONFIG_LINE_MAX) line.resize(CONFIG_LINE_MAX);
  text += line;
  text += '\n';
}

// A value in double quotes, each quote inside it doubled, as the console
// reads it back.
std::string quoted(const char* text) {
  std::string out = "\"";
  for (const char* c = text; *c; c++) {
    out += *c;
    if (*c == '"') out += '"';
  }
  return out + "\"";
}

// The "sets" line of a string setting with its current value.
std::string string_line(int i) {
  return std::string("sets ") + strings_list.names[i] + " " + quoted(strings_list.strings[i]);
}

// The string setting a configuration line sets, -1 for any other line.
int string_set_by(const std::string& line) {
  const parsed_line words = parse_line(line.c_str());
  const char* command = words.name[0] == '/' ? words.name + 1 : words.name;
  return str_equal_nocase(command, "sets") ? preflist_index(strings_list, words.arg[0]) : -1;
}

bool accepts(const setting_limits& l, double value) { return value >= l.min && value <= l.max; }

// Whole-number settings take the nearest whole number: a menu gauge sends any
// value between its ends ("seta aniso_acc 5.500000"), and shows it as its
// mask rounds it.
float shaped(const setting_limits& l, double value) { return static_cast<float>(l.whole ? std::nearbyint(value) : value); }

bool valid_index(int i) { return i >= 0 && i < NUMERIC_SETTING_COUNT; }

// The bound keys in the order their lines are written: an action's own key
// after every other key bound to the same action, because reading the file
// back puts each action on the last key bound to it.
std::vector<int> keys_in_save_order() {
  std::vector<int> keys, action_own;
  for (int key = 0; key < KEY_COUNT; key++) {
    if (key_line(key)[0] == '\0') continue;
    const int action = action_index(key_line(key));
    if (action >= 0 && action_key(action) == key) action_own.push_back(key);
    else keys.push_back(key);
  }
  keys.insert(keys.end(), action_own.begin(), action_own.end());
  return keys;
}

// Whether start-up read the configuration to its end, whether it is reading
// it now, and whether a save waits for that read to end.
bool config_whole = true;
bool config_reading = false;
bool config_save_asked = false;

// Why the configuration cannot be written now; null when it can.
const char* config_unsaveable() {
  if (config_reading) return "it is still being read, and its lines not yet read would be lost";
  if (!config_whole) return "it was not read to its end at start-up, and its unread lines would be lost";
  return nullptr;
}

// A line of the configuration file as it stands there: its text and its end
// (CR, LF, CR LF, or none for a last line without one).
struct config_line {
  std::string text, end;
  // The line as a save keeps it: its own bytes, with a line feed after a last
  // line that had no end, so that the lines written after it stay lines.
  std::string kept() const { return text + (end.empty() ? "\n" : end); }
};

// The lines of the configuration file, read up to kGameFileMaxBytes, and the
// byte-order mark an editor may have put before them, which a save keeps,
// with `found` telling whether there is a file; none without one (nothing at
// the path, or a link to nothing). False, with the reason, when there is a
// file and it cannot be read. One lookup and one open of the path.
bool config_lines(const char* path, std::vector<config_line>& lines, std::string& mark, std::string* why,
                  bool* found = nullptr) {
  if (found) *found = false;
  const char* refusal = nullptr;
  FILE* f = mox_fopen(path, "rb", &refusal);
  if (!f && errno == ENOENT) return true;
  if (!f) {
    if (why) *why = refusal ? refusal : "cannot open the file";
    return false;
  }
  std::setvbuf(f, nullptr, _IONBF, 0);  // read whole into `old`, no stream buffer
  std::vector<unsigned char> old;
  file_read_status status = file_read_status::ok;
  const bool read = file_read_stream(f, old, kGameFileMaxBytes, &status);
  std::fclose(f);
  if (!read) {
    if (why) *why = file_read_reason(status);
    return false;
  }
  if (found) *found = true;
  const std::string all(old.begin(), old.end());
  mark = all.substr(0, text_order_mark(all.data(), all.size()));
  for (size_t at = mark.size(); at < all.size();) {
    const text_line line = next_text_line(all.data(), all.size(), at);
    lines.push_back({all.substr(line.start, line.length), all.substr(line.start + line.length, line.end_length)});
    at = line.next();
  }
  return true;
}

// True for a line whose effect the save writes itself: a numeric or string
// setting of the lists, a key's binding, "unbindall".
bool written_by_save(const std::string& line) {
  const parsed_line words = parse_line(line.c_str());
  const char* command = words.name[0] == '/' ? words.name + 1 : words.name;
  if (str_equal_nocase(command, "unbindall")) return true;
  if (str_equal_nocase(command, "bind")) return keynames_index(words.arg[0]) >= 0;
  if (str_equal_nocase(command, "seta")) {
    const int i = preflist_index(numeric_list, words.arg[0]);
    return i >= 0 && i < numeric_list.count;
  }
  return string_set_by(line) >= 0;
}

}  // namespace

void settings_define(preflist& numeric, preflist& strings) {
  preflist_create(numeric, NUMERIC_SETTING_COUNT);
  for (int i = 0; i < NUMERIC_SETTING_COUNT; i++)
    preflist_set(numeric, i, NUMERIC_DEFINITIONS[i].name, NUMERIC_DEFINITIONS[i].value);
  preflist_create_strings(strings, STRING_SETTING_COUNT);
  for (int i = 0; i < STRING_SETTING_COUNT; i++)
    preflist_define_string(strings, i, STRING_DEFAULTS[i][0], STRING_DEFAULTS[i][1]);
}

setting_limits setting_limits_of(int index) {
  return valid_index(index) ? NUMERIC_DEFINITIONS[index].limits : setting_limits{0, 0, true};
}

float setting(numeric_setting index) { return valid_index(index) ? preflist_value(numeric_list, index) : 0.0f; }

int setting_set(int index, double value, const char* typed) {
  if (!valid_index(index) || index >= numeric_list.count) return 0;
  const setting_limits& l = NUMERIC_DEFINITIONS[index].limits;
  if (!accepts(l, value)) {
    char shown[32];
    if (!typed) snprintf(shown, sizeof shown, "%g", value);
    con_printf("^3Warning! %s takes %s from %g to %g, not %s; it stays %g.", numeric_list.names[index],
               l.whole ? "whole numbers" : "values", static_cast<double>(l.min), static_cast<double>(l.max),
               typed ? typed : shown, static_cast<double>(preflist_value(numeric_list, index)));
    return 0;
  }
  preflist_set_value(numeric_list, index, shaped(l, value));
  return 1;
}

int setting_index(const char* name) { return preflist_index(numeric_list, name); }

int setting_set_named(const char* name, double value, const char* typed) {
  const int i = setting_index(name);
  if (i < 0) {
    con_printf("^3Warning! There is no setting called %s", name ? name : "");
    return 0;
  }
  return setting_set(i, value, typed);
}

int setting_set_text(int index, const char* text) {
  if (index < 0 || index >= strings_list.count) return 0;
  preflist_set_string(strings_list, index, text);
  return 1;
}

const char* setting_text(string_setting index) { return preflist_string(strings_list, index); }

window_mode window_setting() {
  return {static_cast<int>(setting(SET_WND_WIDTH)), static_cast<int>(setting(SET_WND_HEIGHT)),
          static_cast<int>(setting(SET_WND_REFRESH))};
}

void renderer_setting_settle() {
  const std::string renderer = setting_text(STR_RENDERER);
  const size_t at = str_fold_case(renderer.c_str()).find("_noshader");
  if (at == std::string::npos) return;
  setting_set_text(STR_RENDERER, renderer.substr(0, at).c_str());
  setting_set(SET_NOSHADER, 1);
}

int config_save(const char* path, std::string* why) {
  if (const char* refusal = config_unsaveable()) {
    if (why) *why = refusal;
    return 0;
  }
  // A window the next start cannot open is not saved: the game would not
  // start again.
  const std::string refusal = window_setting_refusal(setting_text(STR_RENDERER), window_setting());
  if (!refusal.empty()) {
    if (why) *why = refusal;
    return 0;
  }
  std::vector<config_line> lines;
  std::string text;
  if (!config_lines(path, lines, text, why)) return 0;
  // The lines the save does not write stay as they were, byte for byte,
  // before the ones it writes: scripts run, comments, lines the game does not
  // know.
  for (const config_line& line : lines)
    if (!written_by_save(line.text)) text += line.kept();
  for (int i = 0; i < numeric_list.count; i++) {
    char value[64];
    snprintf(value, sizeof value, "%g", static_cast<double>(preflist_value(numeric_list, i)));
    append_line(text, std::string("seta ") + numeric_list.names[i] + " " + value);
  }
  for (int i = 0; i < strings_list.count; i++) append_line(text, string_line(i));
  append_line(text, "unbindall");
  for (int key : keys_in_save_order())
    append_line(text, std::string("bind ") + input.names.names[key] + " " + quoted(key_line(key)));
  return file_write_all(path, text, why) ? 1 : 0;
}

int config_save_strings(const char* path, const std::vector<string_setting>& which, std::string* why) {
  // Lines added at the end are safe after a read cut short, not during one.
  if (config_reading) {
    if (why) *why = config_unsaveable();
    return 0;
  }
  std::vector<config_line> lines;
  std::string text;
  bool found = false;
  if (!config_lines(path, lines, text, why, &found)) return 0;
  if (!found) return config_save(path, why);
  auto saved = [&which](int i) {
    for (string_setting s : which)
      if (s == i) return true;
    return false;
  };
  // Their old lines go; the new ones come last, where nothing that runs
  // before them can undo them.
  for (const config_line& line : lines)
    if (!saved(string_set_by(line.text))) text += line.kept();
  for (string_setting s : which) append_line(text, string_line(s));
  return file_write_all(path, text, why) ? 1 : 0;
}

void config_read_begin() {
  config_reading = true;
  config_save_asked = false;
}

bool config_read_end(bool whole) {
  config_reading = false;
  config_whole = whole;
  const bool asked = config_save_asked;
  config_save_asked = false;
  return asked;
}

bool config_save_waits() {
  if (config_reading) config_save_asked = true;
  return config_reading;
}
