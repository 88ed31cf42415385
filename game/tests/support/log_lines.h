#pragma once
// The console log as tests read it: lines that say or hold a text, and a log
// emptied so that it holds only what a test does next.
#include <string>

#include "game/shared/console_log.h"

// How many log lines say exactly this text.
inline int lines_saying(const std::string& text) {
  int n = 0;
  for (int i = 0; i < LOG_LINES; i++) n += con_log_line(i) == text;
  return n;
}

// How many log lines hold this text.
inline int lines_containing(const std::string& text) {
  int n = 0;
  for (int i = 0; i < LOG_LINES; i++) n += std::string(con_log_line(i)).find(text) != std::string::npos;
  return n;
}

// Pushes every line there was out of the log.
inline void clear_log() {
  for (int i = 0; i < LOG_LINES; i++) con_printf("%s", "");
}
