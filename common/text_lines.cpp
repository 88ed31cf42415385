// Splitting text into lines at CR, LF and CR LF.
#include "common/text_lines.h"

namespace {

// The first line end in [text, text + size), or text + size. One pass over
// the bytes: a search for each end byte in turn would read a whole CR-only
// file again for every line.
const char* find_line_end(const char* text, size_t size) {
  const char* end = text + size;
  while (text < end && !is_line_end(*text)) ++text;
  return text;
}

}  // namespace

text_line next_text_line(const char* text, size_t size, size_t start) {
  text_line line;
  line.start = start < size ? start : size;
  const char* begin = text + line.start;
  const char* end = find_line_end(begin, size - line.start);
  line.length = static_cast<size_t>(end - begin);
  const size_t after = line.start + line.length;
  if (after < size) line.end_length = text[after] == '\r' && after + 1 < size && text[after + 1] == '\n' ? 2 : 1;
  return line;
}

size_t text_order_mark(const char* text, size_t size) {
  return size >= 3 && text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF' ? 3 : 0;
}

size_t count_line_ends(const char* text, size_t size) {
  size_t ends = 0;
  for (size_t at = 0; at < size;) {
    const text_line line = next_text_line(text, size, at);
    if (line.end_length > 0) ends++;
    at = line.next();
  }
  return ends;
}
