/*
 * Reads menu files line by line from the buffer held in memory, with file->pos as the only cursor
 * between calls.
 */
#include "gui/menu_reader.h"

#include <cstring>

#include "common/text_lines.h"
#include "packs/qbx_lib.h"

bool menu_file_has_data(const qbx_file* file) {
  return file && file->data && file->pos >= 0 && file->pos < file->size;
}

bool read_line(qbx_file* file, char (&line)[kMenuFieldSize]) {
  std::memset(line, 0, sizeof line);
  if (!menu_file_has_data(file)) return false;
  const auto* text = reinterpret_cast<const char*>(file->data);
  // Only at position 0 does text_order_mark choose where reading starts; later calls resume at
  // pos.
  const size_t from = file->pos > 0 ? size_t(file->pos) : text_order_mark(text, size_t(file->size));
  const text_line read = next_text_line(text, size_t(file->size), from);
  std::memcpy(line, text + read.start, read.length < kMenuFieldSize - 1 ? read.length : kMenuFieldSize - 1);
  file->pos = static_cast<int>(read.next());
  return true;
}
