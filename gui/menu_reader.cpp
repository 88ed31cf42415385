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
