#pragma once
// The console log every library prints into.
#include <string>

constexpr int LOG_LINES = 1024;

// printf-style print into the newest log line (cut to 254 characters); the
// oldest line is lost.
int con_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Log line i, 0 the oldest and 1023 the newest.
const char* con_log_line(int i);

// Writes the log, from its oldest non-empty line on, into `file_name`, as a
// new file that replaces the old one (file_write). Returns 1 when written
// (also when there is nothing to write); 0 on failure, the old file then
// unchanged and the reason in `why` when given.
int con_save_log(const char* file_name, std::string* why = nullptr);
