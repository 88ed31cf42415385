/*
 * Parses a font description held whole in memory. line_walk hands out its lines one at a time,
 * each copied into a fixed buffer. read_font_file matches each line's first word to a font field
 * and skips words it does not know. The first line names the font. After a widths line, lines that
 * start with a space fill glyph spans in code order until a closing brace.
 */
#include "engine/font_file.h"

#include <cstring>
#include <vector>

#include "common/file_read.h"
#include "common/parse_line.h"
#include "common/text_lines.h"
#include "common/text_utils.h"

namespace {

// The lines of a text held in memory, each cut to what a line buffer holds
// (kLineBufferSize - 1 characters, as file_read_line cuts them).
class line_walk {
 public:
  // Reading starts at the offset text_order_mark returns, so the first line's first word compares
  // as written.
  line_walk(const unsigned char* text, size_t size)
      : text_(reinterpret_cast<const char*>(text)), size_(size), at_(text_order_mark(text_, size)) {}
  bool more() const { return at_ < size_; }
  const char* next() {
    line_[0] = '\0';
    if (!more()) return line_;
    const text_line line = next_text_line(text_, size_, at_);
    // A line longer than the buffer keeps only its first sizeof line_ - 1 characters; the rest is
    // dropped, not carried into the next call.
    const size_t n = line.length < sizeof line_ - 1 ? line.length : sizeof line_ - 1;
    std::memcpy(line_, text_ + line.start, n);
    line_[n] = '\0';
    at_ = line.next();
    return line_;
  }

 private:
  const char* text_;
  size_t size_;
  size_t at_;
  char line_[kLineBufferSize];
};

}  // namespace

int32_t read_font_file(font_record* font, const char* path, mox23_texture* texture, file_read_status* status) {
  std::vector<unsigned char> bytes;
  file_read_status read = file_read_status::missing;
  // A null path reads nothing and reports missing.
  if (path) file_read_all(path, bytes, kFontFileMaxBytes, &read);
  if (status) *status = read;
  if (read != file_read_status::ok) return -1;
  if (texture) texture->alloc_textures(&font->texture_id, 1);

  line_walk lines(bytes.data(), bytes.size());
  parsed_line line = parse_line(lines.next());
  // A first line that is not mox23_font fails after the texture id was already taken.
  if (!str_equal_nocase(line.name, "mox23_font")) return -1;
  str_copy_pad(line.arg[0], font->name, sizeof font->name);

  bool in_glyphs = false;
  int32_t code = 0;
  while (lines.more()) {
    const char* text = lines.next();
    line = parse_line(text);
    // Inside a widths block, a line beginning with a space is a glyph: its two arguments are the
    // left and right spans of the next code. Lines after the 256th code are ignored.
    if (in_glyphs && text[0] == ' ') {
      if (code < 256) {
        font->glyphs[code][0] = str_to_int(line.arg[0]);
        font->glyphs[code][1] = str_to_int(line.arg[1]);
        ++code;
      }
    } else if (str_equal_nocase(line.name, "texture_src")) {
      str_copy_pad(line.arg[0], font->texture_src, sizeof font->texture_src);
    } else if (str_equal_nocase(line.name, "texture_size")) {
      font->texture_size = str_to_int(line.arg[0]);
    } else if (str_equal_nocase(line.name, "width_size")) {
      font->width_size = str_to_int(line.arg[0]);
    } else if (str_equal_nocase(line.name, "height")) {
      font->height = str_to_int(line.arg[0]);
    } else if (str_equal_nocase(line.name, "widths")) {
      in_glyphs = true;
      // Each widths line restarts the codes at 0, so a second block overwrites the first from code
      // 0.
      code = 0;
    } else if (str_equal_nocase(line.name, "}")) {
      in_glyphs = false;
    }
  }
  return 1;
}
