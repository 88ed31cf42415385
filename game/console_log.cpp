// The console log, the console's input line and script files.
#include "game/console_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/file_write.h"
#include "common/text_utils.h"
#include "game/command_budget.h"
#include "game/game_state.h"
#include "game/keys.h"
#include "game/packfile.h"

namespace {
// A ring of lines: `oldest` is the slot of log line 0, and a new line takes
// the oldest line's slot, so that printing a line costs the line alone.
char log_lines[LOG_LINES][255];
int oldest = 0;
char input_line[INPUT_LINE_SIZE];
char remembered_line[INPUT_LINE_SIZE];
int exec_depth = 0;
}  // namespace

int con_printf(const char* format, ...) {
  char text[1024] = "";
  if (format) {
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
  }
  str_copy_pad(text, log_lines[oldest], sizeof log_lines[0]);
  oldest = (oldest + 1) % LOG_LINES;
  return 0;
}

// Line i maps onto slot (oldest + i) % LOG_LINES; any index outside 0 to LOG_LINES - 1 gives "".
const char* con_log_line(int i) { return (i >= 0 && i < LOG_LINES) ? log_lines[(oldest + i) % LOG_LINES] : ""; }

const char* con_input_line() { return input_line; }

void con_remember_line(const char* line) { str_copy_pad(line, remembered_line, sizeof remembered_line); }

void con_input_char(int key, int shift, int alt) {
  size_t len = strlen(input_line);
  if (key == 9) toggle_console();
  // The line is copied and the input line cleared before it runs, so the command sees the text as
  // typed while the console starts again from an empty line.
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
  // One byte is kept for the terminator: at 63 characters further typing is dropped.
  if (c != 0 && len < INPUT_LINE_SIZE - 1) {
    input_line[len] = c;
    input_line[len + 1] = '\0';
  }
}

void con_exec_file(const char* file_name) {
  command_scope scope(file_name);
  // The warning is printed only the first time in a command, however many nested scripts are
  // refused.
  if (exec_depth >= EXEC_MAX_DEPTH) {
    if (command_first(command_note::scripts_too_deep))
      con_printf("^3Warning! Scripts nested too deep, %s not run.", file_name ? file_name : "");
    return;
  }
  if (!command_budget_file()) return;
  game_packfile file;
  if (!file.open(file_name)) {
    con_printf("^3Warning! Script %s not run: %s.", file_name ? file_name : "", file.why());
    return;
  }
  exec_depth++;
  file.seek(0);
  while (file.has_more() && !command_budget_spent()) {
    // Each line is copied into 1024 bytes, so a longer line is cut there before it runs.
    char line[1024];
    str_copy_pad(file.read_line(), line, sizeof line);
    console_run(line);
  }
  exec_depth--;
  file.close();
}

int con_save_log(const char* file_name, std::string* why) {
  int first = 0;
  while (first < LOG_LINES && con_log_line(first)[0] == '\0') first++;
  if (first == LOG_LINES) return 1;
  std::string text;
  for (int i = first; i < LOG_LINES; i++) {
    text += con_log_line(i);
    text += '\n';
  }
  return file_write_all(file_name, text, why) ? 1 : 0;
}
