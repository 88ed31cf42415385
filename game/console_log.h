#pragma once
// The console log every library prints into, the drop-down console's input
// line, and running script files.
#include <string>

constexpr int LOG_LINES = 1024;
constexpr int INPUT_LINE_SIZE = 64;
constexpr int EXEC_MAX_DEPTH = 8;

// printf-style print into the newest log line (cut to 254 characters); the
// oldest line is lost.
int con_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Log line i, 0 the oldest and 1023 the newest.
const char* con_log_line(int i);

// The console's input line.
const char* con_input_line();

// One key of console input (Windows virtual-key code).
void con_input_char(int key, int shift, int alt);
// One typed character appended to the input line (0 and a full line: nothing).
void con_input_text(char c);
void con_remember_line(const char* line);

// Draws the console from log line `scroll` on.
void con_draw(int scroll);

// Runs every line of a script file as a console line. Scripts that run
// scripts stop at EXEC_MAX_DEPTH levels with a warning.
void con_exec_file(const char* file_name);

// Writes the log, from its oldest non-empty line on, into `file_name`, as a
// new file that replaces the old one (file_write). Returns 1 when written
// (also when there is nothing to write); 0 on failure, the old file then
// unchanged and the reason in `why` when given.
int con_save_log(const char* file_name, std::string* why = nullptr);
