#pragma once
// Text, number and file helpers shared by every deliverable.
//
// Names, tokens and paths live in fixed fields (normally 255 bytes) that always
// hold a zero-terminated text followed by zero bytes. The functions that return
// text hand back a buffer of their own: it stays valid until the next call of
// the same function, so a caller that needs it longer copies it with
// str_copy_pad. Each function has its own buffer, so results of different
// functions can be combined in one call (str_concat("x", int_to_text(-5))).
//
// None of these functions writes past its field or buffer: texts that would
// not fit are cut. Number conversions do not depend on the locale.
#include <cstdint>
#include <cstdio>
#include <string>

// Result buffer sizes.
constexpr unsigned int kConcatBufferSize = 4096;
constexpr unsigned int kFormatBufferSize = 2048;
constexpr unsigned int kLineBufferSize = 4096;

// Copies `src` into the field `dst` of `size` bytes and zero-fills the rest of
// the field. Source first, destination second. A source of `size` characters
// or more is cut to size - 1 so the field stays terminated. A null source
// clears the field.
void str_copy_pad(const char* src, char* dst, unsigned int size);

// Joins 2 to 8 texts into the 4096-byte buffer (cut at 4095 characters).
// A null text counts as empty. The arguments may point into the buffer itself.
char* str_concat(const char* a, const char* b);
char* str_concat(const char* a, const char* b, const char* c);
char* str_concat(const char* a, const char* b, const char* c, const char* d);
char* str_concat(const char* a, const char* b, const char* c, const char* d, const char* e);
char* str_concat(const char* a, const char* b, const char* c, const char* d, const char* e,
                 const char* f);
char* str_concat(const char* a, const char* b, const char* c, const char* d, const char* e,
                 const char* f, const char* g);
char* str_concat(const char* a, const char* b, const char* c, const char* d, const char* e,
                 const char* f, const char* g, const char* h);

// printf into the 2048-byte buffer (cut at 2047 characters).
char* va_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Decimal text of a 32-bit integer: "0", "120", "-7", "-2147483648".
char* int_to_text(int32_t value);

// Text of a double with 15 significant digits: fixed notation when the decimal
// exponent is -1 to 14, else exponent notation with a sign and three exponent
// digits; trailing fraction zeros are dropped but the point stays
// (2.5 -> "2.5", 12 -> "12.", 0.001 -> "1.e-003", 0 -> "0."). Infinities and
// NaN give "inf", "-inf" and "nan", which str_to_float reads back.
char* float_to_text(double value);

// atol rules: white space, optional sign, digits up to the first other
// character; 0 when none. Values beyond the 32-bit range saturate.
int32_t str_to_int(const char* text);

// atof rules (white space, sign, digits, point, exponent, inf, nan), as a
// float; 0 when nothing converts.
float str_to_float(const char* text);

// 1 when the whole text, apart from white space around it, is one number
// (atof rules, "inf" and "nan" included), which is stored in *value; 0 for
// anything else ("", "12abc", "1,5"), leaving *value untouched.
int str_to_number(const char* text, double* value);

// 1 when the texts are equal ignoring the case of A to Z, else 0.
int str_equal_nocase(const char* a, const char* b);

// The text with A to Z made lower case: texts that str_equal_nocase finds
// equal give the same key, for a hash table of names.
std::string str_fold_case(const char* text);

// 1 when the game path names a file that opens for reading ("rb"), else 0
// (also for a folder).
int file_exists(const char* path);

// Creates a file the game keeps to itself (the scratch file), or empties it
// when it exists, through file_write_own: a link at its name is replaced, never
// written through. Nothing happens when it cannot be written.
void file_clear(const char* path);

// Reads bytes up to a line end (CR, LF or CR LF, common/text_lines.h) into
// the 4096-byte buffer and returns it; the end is dropped. At end of file the
// line holds what was read. A line of 4096 bytes or more keeps its first 4095
// and the rest of it, up to its end, is skipped.
char* file_read_line(FILE* stream);

// Writes the text and a single line feed.
void file_write_line(FILE* stream, const char* text);

// The first letter of a three-letter extension: the character three places
// before the end ("car.tga" -> 't'). 0 for a text shorter than three.
char extension_letter(const char* text);

// Overwrites the last three characters of `text` in place with the first three
// of `ext` (".tga" -> ".dds"). Does nothing when either is shorter than three.
void set_extension(char* text, const char* ext);

// a + mox_rand() mod (b - a): a value from a up to b - 1. Returns a when b <= a.
int rand_range(int a, int b);

// -1 for a negative value, 0 for zero (also -0 and NaN), 1 for a positive one.
int sign_of(float value);
int sign_of(double value);  // so that a double argument is not ambiguous
int sign_of(int value);
