#include "gui/menu_reader.h"

#include <cstring>

#include "packs/qbx_lib.h"

bool menu_file_has_data(const qbx_file* file) {
  return file && file->data && file->pos >= 0 && file->pos < file->size;
}

bool read_line(qbx_file* file, char (&line)[kMenuFieldSize]) {
  std::memset(line, 0, sizeof line);
  if (!menu_file_has_data(file)) return false;
  int kept = 0;
  while (file->pos < file->size) {
    const char c = static_cast<char>(file->data[file->pos++]);
    if (c == '\n') break;
    if (kept < kMenuFieldSize - 1) line[kept++] = c;
  }
  return true;
}

void tokenize_line(const char* line, menu_tokens& out) {
  std::memset(&out, 0, sizeof out);
  int lengths[kMenuTokens] = {};
  int current = 0;
  bool quoted = false;
  for (const char* p = line; p && *p; ++p) {
    const char c = *p;
    if (c == '\r') continue;
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c == ' ' && !quoted) {
      ++current;
      continue;
    }
    if (current >= kMenuTokens) continue;
    if (lengths[current] < kMenuFieldSize - 1) out.token[current][lengths[current]++] = c;
    if (current > 0) out.argc = current;
  }
}
