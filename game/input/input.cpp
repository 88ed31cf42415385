/*
 * Holds the single input record and reads both forms of binding off its table. Each key's entry
 * stores a line and a bit mask of actions. Setting an action clears its bit everywhere before
 * placing it, so lookups by action scan the table for the one marked key. Key names start as
 * numbered defaults, which fixed ranges then overwrite, and a name lookup falls back to a decimal
 * code.
 */
#include "game/input/input.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "common/text_utils.h"

input_state input;

namespace {

// Names codes first to first+n-1 from names[0] to names[n-1].
void set_range(int first, const char* const* names, int n) {
  for (int i = 0; i < n; i++) keynames_set(first + i, names[i]);
}

// Builds the prefix followed by the code: "OEM_" and 186 give "OEM_186".
void set_numbered(int code, const char* prefix) {
  char name[32];
  snprintf(name, sizeof name, "%s%d", prefix, code);
  keynames_set(code, name);
}

}  // namespace

bool valid_key(int key) { return key >= 0 && key < KEY_COUNT; }

const char* key_line(int key) { return valid_key(key) ? input.bindings[key].line : ""; }

namespace {
bool valid_action(int action) { return action >= 0 && action < ACTION_COUNT; }
// Action a is bit a of the mask, so action 3 is 0x8.
uint16_t bit(int action) { return static_cast<uint16_t>(1u << action); }
}  // namespace

// Scans codes upward and returns the first key whose mask holds the bit. An invalid or unplaced
// action gives 0, the same as code 0.
int action_key(int action) {
  if (!valid_action(action)) return 0;
  for (int k = 0; k < KEY_COUNT; k++)
    if (input.bindings[k].actions & bit(action)) return k;
  return 0;
}

void key_line_set(int key, const char* line) {
  if (valid_key(key)) str_copy_pad(line ? line : "", input.bindings[key].line, sizeof input.bindings[key].line);
}

// Clearing the bit on all 256 keys keeps each action on one key at most; other actions already on
// the target key stay. An invalid action or key changes nothing.
void action_key_set(int action, int key) {
  if (!valid_action(action) || !valid_key(key)) return;
  for (key_binding& b : input.bindings) b.actions &= static_cast<uint16_t>(~bit(action));
  input.bindings[key].actions |= bit(action);
}

void keynames_set(int i, const char* name) {
  if (valid_key(i)) str_copy_pad(name, input.names.names[i], sizeof input.names.names[i]);
}

void keynames_get(int i, char* out) { str_copy_pad(valid_key(i) ? input.names.names[i] : "", out, 255); }

// Every code first gets "Undef_" and its number, so a code the ranges below skip (26, say) keeps a
// distinct name; the named ranges then overwrite their codes.
void keynames_fill() {
  input.names.count = KEY_COUNT;
  for (int i = 0; i < KEY_COUNT; i++) set_numbered(i, "Undef_");
  static const char* const low[] = {"Unknown", "LeftMouse", "RightMouse", "Control-break", "MiddleMouse"};
  set_range(0, low, 5);
  keynames_set(8, "Backspace");
  keynames_set(9, "Tab");
  keynames_set(12, "Clear");
  keynames_set(13, "Enter");
  static const char* const mods[] = {"Shift", "Ctrl", "Alt", "Pause", "CapsLock"};
  set_range(16, mods, 5);
  for (int i : {21, 22, 23, 24, 25, 28, 29, 30, 31}) set_numbered(i, "Kanji_");
  keynames_set(27, "Esc");
  static const char* const nav[] = {"Space", "PageUp", "PageDown", "End", "Home", "LeftArrow",
                                    "UpArrow", "RightArrow", "DownArrow", "Select", "OEM_42",
                                    "Execute", "PrintScreen", "Insert", "Delete", "Help"};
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
  // Codes 91 to 95, which puts the wheel at 94 and 95.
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
    keynames_set(111 + i, name);
  }
  keynames_set(144, "NumLock");
  keynames_set(145, "ScrollLock");
  for (int i = 186; i <= 192; i++) set_numbered(i, "OEM_");
  for (int i = 219; i <= 228; i++) set_numbered(i, "OEM_");
  set_numbered(230, "OEM_");
  for (int i = 233; i <= 245; i++) set_numbered(i, "OEM_");
  static const char* const tail[] = {"Attn", "CrSel", "ExSel", "EraseEOF", "Play", "Zoom",
                                     "ReservedForFuture", "PA1_key", "OEMClear"};
  // Codes 246 to 254; 255 stays "Undef_255".
  set_range(246, tail, 9);
}

// Names are tried first, case-insensitively, and the lowest code wins. "a" gives 65, while "12x",
// "-1" and "300" give -1. Otherwise the whole text must be a decimal number from 0 to 255, as in
// "65" giving 65.
int keynames_index(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < KEY_COUNT; i++)
    if (str_equal_nocase(input.names.names[i], name)) return i;
  char* end = nullptr;
  const long n = strtol(name, &end, 10);
  if (end == name || *end != '\0' || !valid_key(static_cast<int>(n)) || n != static_cast<int>(n)) return -1;
  return static_cast<int>(n);
}
