/*
 * Keeps the console's edit line and a copy of the last entered line. A key code may edit, submit,
 * scroll or recall the line, and then any character the key types is appended after that handling.
 */
#include "game/input/console_input.h"

#include <cstring>

#include "common/text_utils.h"
#include "game/console/console_run.h"
#include "game/input/key_chars.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"

namespace {
char input_line[INPUT_LINE_SIZE];
char remembered_line[INPUT_LINE_SIZE];
}  // namespace

const char* con_input_line() { return input_line; }

void con_remember_line(const char* line) { str_copy_pad(line, remembered_line, sizeof remembered_line); }

void con_input_char(int key, int shift, int alt) {
  size_t len = strlen(input_line);
  if (key == 9) toggle_console();
  // The line is copied first so that the edit line is already empty when the copy is echoed,
  // remembered and run.
  if (key == 13) {
    char line[INPUT_LINE_SIZE];
    str_copy_pad(input_line, line, sizeof line);
    con_printf("%s", line);
    con_remember_line(line);
    input_line[0] = '\0';
    console_run(line);
  }
  if (key == 8 && len > 0) input_line[len - 1] = '\0';
  if (key == 46) input_line[0] = '\0';
  // Scrolling stays between 0 and CONSOLE_SCROLL_END: Home goes to 0, End to the end, and PageUp
  // and PageDown step by one.
  int& scroll = screen.console_scroll;
  if (key == 35) scroll = CONSOLE_SCROLL_END;
  if (key == 36) scroll = 0;
  if (key == 33 && scroll > 0) scroll--;
  if (key == 34 && scroll < CONSOLE_SCROLL_END) scroll++;
  if (key == 38) str_copy_pad(remembered_line, input_line, sizeof input_line);
  con_input_text(key_typed_char(key, shift, alt));
}

void con_input_text(char c) {
  const size_t len = strlen(input_line);
  if (c != 0 && len < INPUT_LINE_SIZE - 1) {
    input_line[len] = c;
    input_line[len + 1] = '\0';
  }
}
