/*
 * Checks and fills menu-file formats without ever handing the raw format to printf. walk_format
 * scans the format once and passes each literal character and each rebuilt conversion to a sink.
 * The null sink only validates, while text_sink runs snprintf on the rebuilt spec with one value
 * and appends the result to a bounded 255-byte buffer. A refused format clears the buffer, so a
 * half-filled text is never returned.
 */
#include "gui/menu_format.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxWidth = 254;

// One conversion of a format: the printf text to hand over ("%-8.2f").
struct conversion {
  char spec[16];
  const char* end;  // the character after the conversion
};

bool read_number(const char*& p, int& value) {
  value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p++ - '0');
    // Stopping as soon as the running value passes 254 also keeps a long run of digits from
    // overflowing int.
    if (value > kMaxWidth) return false;
  }
  return true;
}

// Parses the conversion starting at `p` (just after '%'). False when it is not
// one that `kind` allows.
bool parse_conversion(const char* p, format_kind kind, conversion& out) {
  const char* flags = kind == format_kind::floats ? "-+ #0" : "-";
  int n = 0;
  out.spec[n++] = '%';
  while (*p && std::strchr(flags, *p)) {
    // Only five flag characters are kept and the rest are skipped, so with a three-digit width,
    // ".254" and the letter, the spec needs at most 15 bytes.
    if (n < 6) out.spec[n++] = *p;
    ++p;
  }
  int width = 0, precision = 0;
  const char* digits = p;
  if (!read_number(p, width)) return false;
  bool has_width = p != digits;
  bool has_precision = false;
  if (*p == '.') {
    ++p;
    if (!read_number(p, precision)) return false;
    has_precision = true;
  }
  if (kind == format_kind::floats && *p == 'l') ++p;  // "%lf" means the same as "%f"
  const char* allowed = kind == format_kind::floats ? "feEgG" : "s";
  if (!*p || !std::strchr(allowed, *p)) return false;
  // Width and precision are written from the parsed numbers: for text, "%07s" reads width 7 and
  // becomes "%7s", since '0' is a flag only for floats.
  if (has_width) n += std::snprintf(out.spec + n, sizeof out.spec - n, "%d", width);
  if (has_precision) n += std::snprintf(out.spec + n, sizeof out.spec - n, ".%d", precision);
  out.spec[n++] = *p;
  out.spec[n] = 0;
  out.end = p + 1;
  return true;
}

// Walks the format, handing literal runs and conversions in order to `sink`
// (literal(text, length) and conversion(spec, value index)).
template <typename Sink>
bool walk_format(const char* format, format_kind kind, int count, Sink& sink) {
  if (!format) return false;
  int used = 0;
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      sink.literal(p, 1);
      ++p;
      continue;
    }
    if (p[1] == '%') {
      sink.literal("%", 1);
      p += 2;
      continue;
    }
    conversion c;
    // A conversion beyond the number of values refuses the whole format; fewer conversions than
    // values is allowed.
    if (!parse_conversion(p + 1, kind, c) || used >= count) return false;
    sink.conversion(c.spec, used++);
    p = c.end;
  }
  return true;
}

class bounded_text {
 public:
  explicit bounded_text(char (&out)[255]) : out_(out) { std::memset(out_, 0, sizeof out_); }
  void append(const char* text, size_t length) {
    // One byte is kept for the terminating zero; text past 254 characters is cut, not refused.
    size_t room = sizeof out_ - 1 - used_;
    if (length > room) length = room;
    std::memcpy(out_ + used_, text, length);
    used_ += length;
  }
  void clear() {
    std::memset(out_, 0, sizeof out_);
    used_ = 0;
  }

 private:
  char (&out_)[255];
  size_t used_ = 0;
};

struct null_sink {
  void literal(const char*, size_t) {}
  void conversion(const char*, int) {}
};

// Appends every piece to the bounded text; Value gives the printf argument.
template <typename Value>
struct text_sink {
  bounded_text& text;
  Value value;
  void literal(const char* run, size_t length) { text.append(run, length); }
  void conversion(const char* spec, int index) {
    char piece[512];
    // A result of zero or less (an empty piece or an error) adds nothing.
    if (std::snprintf(piece, sizeof piece, spec, value(index)) > 0) text.append(piece, std::strlen(piece));
  }
};

template <typename Value>
bool fill(char (&out)[255], const char* format, format_kind kind, int count, Value value) {
  bounded_text text(out);
  text_sink<Value> sink{text, value};
  const bool ok = walk_format(format, kind, count, sink);
  if (!ok) text.clear();
  return ok;
}

}  // namespace

bool menu_format_valid(const char* format, format_kind kind, int count) {
  null_sink sink;
  return walk_format(format, kind, count, sink);
}

bool menu_format_floats(char (&out)[255], const char* format, const float* values, int count) {
  // Each float is widened to double, the type printf's floating conversions take through varargs.
  return fill(out, format, format_kind::floats, count,
              [values](int i) { return static_cast<double>(values[i]); });
}

bool menu_format_text(char (&out)[255], const char* format, const char* value) {
  const char* text = value ? value : "";
  // Every conversion would read the same text, but a count of 1 allows one %s at most.
  return fill(out, format, format_kind::text, 1, [text](int) { return text; });
}
