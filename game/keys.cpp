// Key names, bindings, actions and key dispatch.
#include "game/keys.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "common/text_utils.h"
#include "console/preflist.h"
#include "game/console_log.h"
#include "game/game_state.h"

keynames key_names;
// The console line each key runs when it goes down, cut to 63 characters; an empty first byte
// marks the key as free, the only kind capture_key gives to an action.
char keybinds[KEY_COUNT][64];
// 1 while a key is held; key_release holds the clear back until keys_input_read when no frame has
// read the press yet.
int keydown[KEY_COUNT];
// The key each action is on; key_bind and capture_key change it, while key_unbind and
// key_unbind_all leave it.
int action_keys[ACTION_COUNT];
preflist action_list;
preflist gamekey_list;
keyinput_state key_input;
textinput_state text_input;
int shift_down = 0;
int alt_down = 0;
// Nonzero makes key_typed_char return 0, so a key whose character message follows is not typed
// twice.
int char_message_follows = 0;

namespace {

// In game_action order; a binding line equal to one of these (any case) makes its key that
// action's key in key_bind.
const char* const ACTION_NAMES[ACTION_COUNT] = {
    "_forward", "_backward", "_steerleft", "_steerright", "_shiftup",
    "_shiftdown", "_cameranext", "_cameraprev", "_return"};
// What the Controls page calls each action.
const char* const ACTION_TITLES[ACTION_COUNT] = {
    "Forward", "Brake", "Steer left", "Steer right", "Gear up",
    "Gear down", "Next camera", "Previous camera", "Back on the road"};
// Same order as ACTION_NAMES, so an index into gamekey_list is an action index.
const char* const GAMEKEY_NAMES[ACTION_COUNT] = {
    "GAMEKEY_FORWARD", "GAMEKEY_BACKWARD", "GAMEKEY_STEERLEFT", "GAMEKEY_STEERRIGHT",
    "GAMEKEY_SHIFTUP", "GAMEKEY_SHIFTDOWN", "GAMEKEY_CAMERANEXT", "GAMEKEY_CAMERAPREV",
    "GAMEKEY_RETURN"};

// Names n codes in a row starting at first; names must hold at least n entries.
void set_range(int first, const char* const* names, int n) {
  for (int i = 0; i < n; i++) keynames_set(first + i, names[i]);
}

// Gives a key its prefix followed by its own code, e.g. code 21 with "Kanji_" becomes "Kanji_21".
void set_numbered(int code, const char* prefix) {
  char name[32];
  snprintf(name, sizeof name, "%s%d", prefix, code);
  keynames_set(code, name);
}

// The range every per-key array here is indexed by.
bool valid_key(int key) { return key >= 0 && key < KEY_COUNT; }

// A press no frame has read yet, and a release held back until one has.
bool press_unread[KEY_COUNT];
bool release_held_back[KEY_COUNT];

// Where the mouse buttons' unread presses were made, in window pixels.
struct press_point {
  // Set by mouse_press only when the press reached the binding path; cleared by key_event and by
  // every keys_input_read.
  bool known = false;
  int32_t x = 0, y = 0;
};
press_point press_points[KEY_COUNT];

// The last key press went to the console line or a text field, so the
// character message that follows it is typed there.
bool last_key_types = false;

// Code pages 1250 characters by key: plain, shift, alt (0: none).
struct char_row {
  int key;
  unsigned char plain, shift, alt;
};
// Looked up by virtual-key code in key_to_char; a 0 entry means that key types nothing with that
// modifier.
const char_row CHAR_TABLE[] = {
    {32, ' ', ' ', ' '},     {48, '0', 0xA7, 0},     {49, '1', '\'', '~'},  {50, '2', '"', 0},
    {51, '3', '+', '^'},     {52, '4', '!', 0},      {53, '5', '%', 0},     {54, '6', '/', '$'},
    {55, '7', '=', 0},       {56, '8', '(', 0},      {57, '9', ')', 0},     {186, 0xE9, 0xC9, '$'},
    {187, 0xF3, 0xD3, 0xF3}, {188, ',', '?', ';'},   {189, '-', '_', '*'},  {190, '.', ':', '>'},
    {191, 0xFC, 0xDC, 0xFC}, {192, 0xF6, 0xD6, 0xF6}, {219, 0xF5, 0xD5, 0xF7}, {220, 0xFB, 0xDB, 0xA4},
    {221, 0xFA, 0xDA, 0xD7}, {222, 0xE1, 0xC1, 0xDF},
};

// Takes the letter's uppercase code; letters with no Alt character give 0.
char letter_alt(char upper) {
  switch (upper) {
    case 'B': return '{';
    case 'C': return '&';
    case 'F': return '[';
    case 'G': return ']';
    case 'M': return '<';
    case 'N': return '}';
    case 'Q': return '\\';
    case 'V': return '@';
    case 'W': return '|';
    case 'X': return '#';
    case 'Y': return '>';
    default: return 0;
  }
}

// Why the last key pressed for an action was not taken.
char refusal[255] = "";

// A key that already has a job keeps it; the player is told which.
void refuse_key(int key) {
  // A line that names an action is reported by the action's title, any other line is quoted as it
  // stands; both messages are cut to the 255 bytes of refusal.
  const int job = action_index(keybinds[key]);
  if (job >= 0)
    snprintf(refusal, sizeof refusal, "^1%s is not taken:\xA4^7it is already %s.", key_names.names[key],
             ACTION_TITLES[job]);
  else
    snprintf(refusal, sizeof refusal, "^1%s is not taken:\xA4^7it already runs %s", key_names.names[key],
             keybinds[key]);
}

// Capture of a key for the action the menus asked for.
void capture_key(int key) {
  const int action = key_input.action;
  // An action index out of range only ends the capture below.
  const bool for_an_action = action >= 0 && action < ACTION_COUNT;
  // A bound key other than the action's own is refused; the test below then fails for the same
  // bound key, so nothing is rebound.
  if (for_an_action && key != KEY_ESCAPE && keybinds[key][0] != '\0' && key != action_keys[action])
    refuse_key(key);
  // A free key takes the old key's line, e.g. "_forward", and the old key is left free; Esc and
  // the action's own key skip this.
  if (keybinds[key][0] == '\0' && key != KEY_ESCAPE && for_an_action) {
    const int old_key = action_keys[action];
    if (valid_key(old_key) && keybinds[old_key][0] != '\0') {
      str_copy_pad(keybinds[old_key], keybinds[key], sizeof keybinds[key]);
      keybinds[old_key][0] = '\0';
    } else {
      // The action had no bound key yet: bind the new key to the action itself
      // so that the choice is written by /savecfg and survives a restart.
      str_copy_pad(ACTION_NAMES[action], keybinds[key], sizeof keybinds[key]);
    }
    action_keys[action] = key;
    key_input.action = 0;
  }
  // Every key ends the capture, whether it was taken, refused, Esc or the action's own key.
  key_input.active = 0;
}

void append_to_text_setting(char c) {
  const int i = text_input.strIndex;
  // An index outside the string settings drops the character.
  if (i < 0 || i >= strings_list.count) return;
  // The most a setting can hold, whatever the menu file asked for.
  int max_length = text_input.maxLength;
  // A negative or too large limit becomes 254, e.g. 300 gives 254; a limit of 0 lets no character
  // in.
  if (max_length > 254 || max_length < 0) max_length = 254;
  // Appends only below the limit: with limit 5 and "abcde" a sixth character is dropped.
  if (static_cast<int>(strlen(preflist_string(strings_list, i))) < max_length)
    preflist_string_append(strings_list, i, c);
}

void edit_text_setting(int key) {
  const int i = text_input.strIndex;
  // An index outside the settings ends the edit at once, whatever the key.
  if (i < 0 || i >= strings_list.count) {
    text_input.active = 0;
    return;
  }
  if (key == KEY_ESCAPE) {
    text_input.active = 0;
    // Esc ends the edit and puts text_input.text back into the setting; Enter (13) ends it and
    // keeps what was typed.
    preflist_set_string(strings_list, i, text_input.text);
  } else if (key == 13) {
    text_input.active = 0;
  } else if (key == 8) {
    // Backspace (8) drops one character; Delete (46) empties the whole setting.
    preflist_string_backspace(strings_list, i);
  } else if (key == 46) {
    preflist_set_string(strings_list, i, "");
  } else {
    // Any other key appends its key_typed_char, which is 0 when a character message follows;
    // char_event types that character instead.
    append_to_text_setting(key_typed_char(key, shift_down, alt_down));
  }
}

}  // namespace

void keynames_set(int i, const char* name) {
  // Codes outside 0 to 255 are ignored; names are cut to the 32 bytes of a slot.
  if (valid_key(i)) str_copy_pad(name, key_names.names[i], sizeof key_names.names[i]);
}

// An invalid code gives an empty name.
void keynames_get(int i, char* out) { str_copy_pad(valid_key(i) ? key_names.names[i] : "", out, 255); }

void keynames_fill() {
  key_names.count = KEY_COUNT;
  // Every code first gets a placeholder such as "Undef_7", which the named ranges below overwrite.
  for (int i = 0; i < KEY_COUNT; i++) set_numbered(i, "Undef_");
  static const char* const low[] = {"Unknown", "LeftMouse", "RightMouse", "Control-break", "MiddleMouse"};
  set_range(0, low, 5);
  keynames_set(8, "Backspace");
  keynames_set(9, "Tab");
  keynames_set(12, "Clear");
  keynames_set(13, "Enter");
  static const char* const mods[] = {"Shift", "Ctrl", "Alt", "Pause", "CapsLock"};
  set_range(16, mods, 5);
  // Code 27 is left out here; it is named Esc.
  for (int i : {21, 22, 23, 24, 25, 28, 29, 30, 31}) set_numbered(i, "Kanji_");
  keynames_set(27, "Esc");
  static const char* const nav[] = {"Space", "PageUp", "PageDown", "End", "Home", "LeftArrow",
                                    "UpArrow", "RightArrow", "DownArrow", "Select", "OEM_42",
                                    "Execute", "PrintScreen", "Insert", "Delete", "Help"};
  // Codes 32 to 47, so 46 is Delete, the code edit_text_setting empties a field on.
  set_range(32, nav, 16);
  for (int i = 0; i < 10; i++) {
    const char digit[2] = {static_cast<char>('0' + i), 0};
    keynames_set(48 + i, digit);
  }
  for (int i = 0; i < 26; i++) {
    const char letter[2] = {static_cast<char>('A' + i), 0};
    keynames_set(65 + i, letter);
  }
  static const char* const win[] = {"LeftWin", "RightWin", "Application", "MouseWheelUp", "MouseWheelDown"};
  // Codes 91 to 95; 94 and 95 are the wheel, as KEY_WHEEL_UP and KEY_WHEEL_DOWN say.
  set_range(91, win, 5);
  for (int i = 0; i < 10; i++) {
    char name[8];
    snprintf(name, sizeof name, "Num%d", i);
    keynames_set(96 + i, name);
  }
  static const char* const pad[] = {"KP_Multiply", "KP_Plus", "Separator", "KP_Minus", "KP_Decimal", "KP_Divide"};
  set_range(106, pad, 6);
  for (int i = 1; i <= 24; i++) {
    char name[8];
    snprintf(name, sizeof name, "F%d", i);
    // F1 is code 112 and F24 code 135.
    keynames_set(111 + i, name);
  }
  keynames_set(144, "NumLock");
  keynames_set(145, "ScrollLock");
  // The OEM codes, among them the 186 to 192 and 219 to 222 that CHAR_TABLE types, are named by
  // code, e.g. "OEM_186".
  for (int i = 186; i <= 192; i++) set_numbered(i, "OEM_");
  for (int i = 219; i <= 228; i++) set_numbered(i, "OEM_");
  set_numbered(230, "OEM_");
  for (int i = 233; i <= 245; i++) set_numbered(i, "OEM_");
  static const char* const tail[] = {"Attn", "CrSel", "ExSel", "EraseEOF", "Play", "Zoom",
                                     "ReservedForFuture", "PA1_key", "OEMClear"};
  // Codes 246 to 254; code 255 keeps its placeholder name.
  set_range(246, tail, 9);
}

int keynames_index(const char* name) {
  if (!name) return -1;
  // Names are matched before numbers, so "7" finds the key named 7, code 55, not code 7; "100"
  // names no key and gives code 100.
  for (int i = 0; i < KEY_COUNT; i++)
    if (str_equal_nocase(key_names.names[i], name)) return i;
  char* end = nullptr;
  const long n = strtol(name, &end, 10);
  // Rejects empty text, trailing characters as in "12x", and numbers outside 0 to 255.
  if (end == name || *end != '\0' || !valid_key(static_cast<int>(n)) || n != static_cast<int>(n)) return -1;
  return static_cast<int>(n);
}

// The whole string must equal a name: "_forward 1" gives -1.
int action_index(const char* name) {
  for (int i = 0; i < ACTION_COUNT; i++)
    if (name && str_equal_nocase(ACTION_NAMES[i], name)) return i;
  return -1;
}

bool is_action_line(const char* line) {
  if (!line) return false;
  while (*line == ' ' || *line == '\t') line++;
  char word[32];
  size_t n = 0;
  while (line[n] && line[n] != ' ' && line[n] != '\t' && line[n] != '\r' && line[n] != '\n') {
    // A first word of 32 or more characters gives false.
    if (n + 1 >= sizeof word) return false;  // longer than any action name
    word[n] = line[n];
    n++;
  }
  word[n] = '\0';
  // E.g. "  _steerleft x" yields the word "_steerleft" and true.
  return action_index(word) >= 0;
}

void game_actions_init() {
  // Both lists are sized to the actions and filled in the same order, so entry i of either is
  // action i.
  preflist_create(action_list, ACTION_COUNT);
  preflist_create(gamekey_list, ACTION_COUNT);
  for (int i = 0; i < ACTION_COUNT; i++) {
    preflist_set(action_list, i, ACTION_NAMES[i], 0);
    preflist_set(gamekey_list, i, GAMEKEY_NAMES[i], 0);
  }
}

char key_to_char(int key, int shift, int alt) {
  // Number pad codes 96 to 105 become the digit row's 48 to 57 and so take that row's table
  // entries.
  if (key >= 96 && key <= 105) key -= 48;  // the number pad types digits
  // Letter codes equal uppercase ASCII: Shift on key 65 gives 'A', no modifier gives 65 + 32, 'a';
  // Shift wins over Alt.
  if (key >= 65 && key <= 90) {
    if (shift) return static_cast<char>(key);
    if (alt) return letter_alt(static_cast<char>(key));
    return static_cast<char>(key + 32);
  }
  for (const char_row& row : CHAR_TABLE)
    if (row.key == key) return static_cast<char>(shift ? row.shift : alt ? row.alt : row.plain);
  return 0;
}

char key_typed_char(int key, int shift, int alt) {
  return char_message_follows ? 0 : key_to_char(key, shift, alt);
}

void key_bind(const char* key_name, const char* line) {
  const int key = keynames_index(key_name);
  if (key < 0) {
    con_printf("^3Warning! There is no key called %s", key_name ? key_name : "");
    return;
  }
  // The action's key is set only when the whole line is an action name; the key the action was on
  // before keeps its own line.
  const int action = action_index(line);
  if (action >= 0) action_keys[action] = key;
  // A null line stores an empty binding, which leaves the key free.
  str_copy_pad(line ? line : "", keybinds[key], sizeof keybinds[key]);
}

void key_unbind(const char* key_name) {
  const int key = keynames_index(key_name);
  if (key < 0) {
    con_printf("^3Warning! There is no key called %s", key_name ? key_name : "");
    return;
  }
  // Only the line is cleared; an action_keys entry naming this key stays.
  keybinds[key][0] = '\0';
}

void key_unbind_all() {
  for (auto& line : keybinds) line[0] = '\0';
}

const char* key_refusal() { return refusal; }

void key_event(int key) {
  // Reset on every press, so a refusal lasts only until the next press and a character message is
  // typed only for the key just pressed.
  last_key_types = false;
  refusal[0] = '\0';
  if (!valid_key(key)) return;
  // Capture comes first, then the console, then text entry, then the binding; each press goes to
  // exactly one of them.
  if (key_input.active) {
    capture_key(key);
  } else if (screen.console_open) {
    last_key_types = true;
    con_input_char(key, shift_down, alt_down);
  } else if (text_input.active) {
    last_key_types = true;
    edit_text_setting(key);
  } else {
    // Only the binding path marks the key held and unread; its point is cleared here and set by
    // mouse_press afterwards.
    console_run(keybinds[key]);
    keydown[key] = 1;
    press_unread[key] = true;
    release_held_back[key] = false;
    press_points[key].known = false;
  }
}

void mouse_press(int key, int x, int y) {
  key_event(key);
  // press_unread is true only when key_event took the binding path, so presses that went to
  // capture, console or text entry get no point.
  if (valid_key(key) && press_unread[key]) press_points[key] = {true, x, y};
}

bool mouse_press_point(int key, int32_t (&at)[2]) {
  if (!valid_key(key) || !press_unread[key] || !press_points[key].known) return false;
  at[0] = press_points[key].x;
  at[1] = press_points[key].y;
  return true;
}

void key_release(int key) {
  if (!valid_key(key)) return;
  // E.g. a click pressed and released within one frame keeps keydown at 1 until keys_input_read,
  // so that frame still sees it.
  if (press_unread[key]) release_held_back[key] = true;
  else keydown[key] = 0;
}

void keys_input_read() {
  for (int key = 0; key < KEY_COUNT; key++) {
    // Held-back releases clear keydown; keys still held keep it at 1 but are no longer unread, so
    // their later release clears it at once.
    if (release_held_back[key]) keydown[key] = 0;
    release_held_back[key] = false;
    press_unread[key] = false;
    press_points[key].known = false;
  }
}

void char_event(unsigned char c) {
  // Control characters and DEL are dropped; Backspace, Enter and Esc reach the console or field
  // through key_event instead.
  if (!last_key_types || c < 0x20 || c == 0x7F) return;
  if (screen.console_open) con_input_text(static_cast<char>(c));
  else if (text_input.active) append_to_text_setting(static_cast<char>(c));
}
