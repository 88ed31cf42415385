// The console log.
#include "game/shared/console_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/file_write.h"
#include "common/text_utils.h"

namespace {
// A ring of lines: `oldest` is the slot of log line 0, and a new line takes
// the oldest line's slot, so that printing a line costs the line alone.
char log_lines[LOG_LINES][255];
int oldest = 0;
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

const char* con_log_line(int i) { return (i >= 0 && i < LOG_LINES) ? log_lines[(oldest + i) % LOG_LINES] : ""; }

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
