/*
 * Implements the helpers of common/text_utils.h. str_concat and va_format build their text in a
 * local buffer and only then copy it into the static result, so an argument that points into that
 * result still reads correctly. Number parsing goes through is_space and c_strtod, which tie white
 * space and the decimal point to the C locale's rules whatever the process locale is.
 * float_to_text reads back its own exponent with str_to_int, and file_read_line ends lines as
 * common/text_lines.h defines them.
 */
#include "common/text_utils.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "common/file_write.h"
#include "common/path_map.h"
#include "common/random.h"
#include "common/text_lines.h"

#include <locale.h>
#include <stdlib.h>

void str_copy_pad(const char* src, char* dst, unsigned int size) {
  if (!dst || size == 0) return;
  // The limit size - 1 leaves the last byte for the terminator: a field of 4 takes "hel" from
  // "hello" and memset writes the one zero byte left. The memset also clears whatever the field
  // held beyond the new text.
  const size_t len = src ? strnlen(src, size - 1) : 0;
  if (len) std::memmove(dst, src, len);  // a field may be copied onto itself
  std::memset(dst + len, 0, size - len);
}

namespace {

// Joins into a local buffer first: an argument may be the result buffer itself.
char* concat_texts(std::initializer_list<const char*> texts) {
  static char result[kConcatBufferSize];
  char joined[kConcatBufferSize] = {};
  size_t used = 0;
  for (const char* t : texts) {
    if (!t) continue;
    // room reaches 0 once 4095 bytes are joined, so later texts add nothing and the last byte of
    // joined keeps the zero of its initialiser.
    const size_t room = sizeof joined - 1 - used;
    const size_t len = strnlen(t, room);
    std::memcpy(joined + used, t, len);
    used += len;
  }
  std::memcpy(result, joined, sizeof result);
  return result;
}

// Tab, line feed, vertical tab, form feed and carriage return lie from '\t' to '\r', so this is
// the C locale's white space without isspace or the process locale.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

char* str_concat(const char* a, const char* b) { return concat_texts({a, b}); }
char* str_concat(const char* a, const char* b, const char* c) { return concat_texts({a, b, c}); }
char* str_concat(const char* a, const char* b, const char* c, const char* d) {
  return concat_texts({a, b, c, d});
}
char* str_concat(const char* a, const char* b, const char* c, const char* d, const char* e) {
  return concat_texts({a, b, c, d, e});
}
char* str_concat(const char* a, const char* b, const char* c, const char* d, const char* e,
                 const char* f) {
  return concat_texts({a, b, c, d, e, f});
}
char* str_concat(const char* a, const char* b, const char* c, const char* d, const char* e,
                 const char* f, const char* g) {
  return concat_texts({a, b, c, d, e, f, g});
}
char* str_concat(const char* a, const char* b, const char* c, const char* d, const char* e,
                 const char* f, const char* g, const char* h) {
  return concat_texts({a, b, c, d, e, f, g, h});
}

char* va_format(const char* format, ...) {
  static char result[kFormatBufferSize];
  // Formats into a local buffer first: a value may be the result buffer itself.
  char formatted[kFormatBufferSize];
  formatted[0] = '\0';
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(formatted, sizeof formatted, format, args);
    va_end(args);
  }
  std::memcpy(result, formatted, std::strlen(formatted) + 1);
  return result;
}

char* int_to_text(int32_t value) {
  static char result[16];
  char digits[16];
  int n = 0;
  // Through 64 bits so the most negative value has an absolute value too.
  int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  // Digits come out lowest first and are copied back from the end: -120 stores "021" and yields
  // "-120". The longest text, "-2147483648", takes 12 of the 16 bytes.
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  int out = 0;
  if (value < 0) result[out++] = '-';
  while (n > 0) result[out++] = digits[--n];
  result[out] = '\0';
  return result;
}

char* float_to_text(double value) {
  static char result[64];
  if (std::isnan(value)) return std::strcpy(result, "nan");
  if (std::isinf(value)) return std::strcpy(result, value < 0 ? "-inf" : "inf");

  // 15 significant digits, rounded once: "d.dddddddddddddde[+-]x".
  char sci[64];
  const auto conv = std::to_chars(sci, sci + sizeof sci - 1, value, std::chars_format::scientific, 14);
  *conv.ptr = '\0';
  const char* p = sci;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[16];
  int ndigits = 0;
  // Only digits are kept, dropping the point: 12 arrives as "1.20000000000000e+01", giving digits
  // "120000000000000" and exponent 1, which the trimming below cuts to "12".
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits[ndigits++] = *p;
  const int exponent = str_to_int(p + 1);  // after the 'e': sign and digits
  while (ndigits > 1 && digits[ndigits - 1] == '0') --ndigits;

  char* out = result;
  if (negative) *out++ = '-';
  if (exponent >= -1 && exponent <= 14) {
    if (exponent == -1) {
      *out++ = '0';
      *out++ = '.';
      for (int i = 0; i < ndigits; ++i) *out++ = digits[i];
    } else {
      // With exponent e, e + 1 digits go before the point, padded with zeros when the digits run
      // out: 1e14 gives a 1, fourteen zeros and the point.
      for (int i = 0; i <= exponent; ++i) *out++ = i < ndigits ? digits[i] : '0';
      *out++ = '.';
      for (int i = exponent + 1; i < ndigits; ++i) *out++ = digits[i];
    }
    // A zero has no significant digit behind the point: "0."
    if (ndigits == 1 && digits[0] == '0') out = result + (negative ? 1 : 0) + 2;
    *out = '\0';
  } else {
    *out++ = digits[0];
    *out++ = '.';
    for (int i = 1; i < ndigits; ++i) *out++ = digits[i];
    const int e = exponent < 0 ? -exponent : exponent;  // at most 324
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    *out++ = static_cast<char>('0' + e / 100);
    *out++ = static_cast<char>('0' + e / 10 % 10);
    *out++ = static_cast<char>('0' + e % 10);
    *out = '\0';
  }
  return result;
}

int32_t str_to_int(const char* text) {
  if (!text) return 0;
  while (is_space(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t value = 0;
  // One above the int32 maximum, so "-2147483648" negates to the minimum exactly, while
  // "2147483648" and anything longer, held at this value during the scan, come back as the
  // maximum.
  constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > kLimit) value = kLimit;  // saturate, keep scanning
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

namespace {
// strtod in the "C" locale whatever the process locale is.
double c_strtod(const char* text, char** end) {
#if defined(_WIN32)
  static _locale_t c_locale = _create_locale(LC_NUMERIC, "C");
  return _strtod_l(text, end, c_locale);
#else
  static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return strtod_l(text, end, c_locale);
#endif
}
}  // namespace

float str_to_float(const char* text) {
  if (!text) return 0.0f;
  const double value = c_strtod(text, nullptr);
  if (std::isnan(value)) return static_cast<float>(value);
  constexpr double kMax = std::numeric_limits<float>::max();
  // A value beyond the float range gives the infinity of its sign instead of being cast: "1e39"
  // gives inf.
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

int str_to_number(const char* text, double* value) {
  if (!text) return 0;
  char* end = nullptr;
  const double v = c_strtod(text, &end);
  // end equal to text means nothing converted, as for "" or "abc". strtod skips leading white
  // space and the loop below skips the trailing kind, so " 2.5 " passes while "1,5" stops at the
  // comma.
  if (end == text) return 0;
  while (is_space(*end)) ++end;
  if (*end != '\0') return 0;
  if (value) *value = v;
  return 1;
}

int str_equal_nocase(const char* a, const char* b) {
  if (!a || !b) return a == b ? 1 : 0;
  // Only A to Z are folded, so every other byte must match exactly; the loop ends at the first
  // difference or at the terminator both share.
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return 0;
    if (x == '\0') return 1;
  }
}

std::string str_fold_case(const char* text) {
  std::string key = text ? text : "";
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

int file_exists(const char* path) {
  FILE* f = mox_fopen(path, "rb");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

void file_clear(const char* path) { file_write_own(path, {}); }

char* file_read_line(FILE* stream) {
  static char result[kLineBufferSize];
  // Cleared on every call, so the text is terminated wherever reading stops, and a null stream or
  // one at end of file gives "".
  std::memset(result, 0, sizeof result);
  if (!stream) return result;
  size_t used = 0;
  int c;
  while ((c = std::getc(stream)) != EOF && !is_line_end(static_cast<char>(c)))
    if (used < sizeof result - 1) result[used++] = static_cast<char>(c);
  // A carriage return ends the line, and a line feed right after it too.
  if (c == '\r' && (c = std::getc(stream)) != '\n' && c != EOF) std::ungetc(c, stream);
  return result;
}

void file_write_line(FILE* stream, const char* text) {
  if (!stream) return;
  if (text) std::fputs(text, stream);
  std::fputc('\n', stream);
}

char extension_letter(const char* text) {
  if (!text) return '\0';
  const size_t len = std::strlen(text);
  return len < 3 ? '\0' : text[len - 3];
}

void set_extension(char* text, const char* ext) {
  // strnlen with limit 3 checks ext without reading past a shorter text; the terminator of text is
  // untouched, so its length stays the same.
  if (!text || !ext || strnlen(ext, 3) < 3) return;
  const size_t len = std::strlen(text);
  if (len < 3) return;
  std::memcpy(text + len - 3, ext, 3);
}

int rand_range(int a, int b) {
  if (b <= a) return a;
  // b - a is taken in 64 bits: a = -2147483648 with b = 2147483647 would overflow int.
  const int64_t span = static_cast<int64_t>(b) - a;
  return static_cast<int>(a + mox_rand() % span);
}

int sign_of(float value) { return value < 0.0f ? -1 : (value > 0.0f ? 1 : 0); }
int sign_of(double value) { return value < 0.0 ? -1 : (value > 0.0 ? 1 : 0); }
int sign_of(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }
