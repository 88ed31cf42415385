#pragma once
// The formatter for captions and masks written in menu files. A menu file is
// outside input, so its formats never reach printf as they stand: only plain
// conversions of the kind the item supplies are allowed (floating-point f, e, g
// for captions and gauges; s for the other masks), with flags, a width and a
// precision written as digits (at most 254). No more conversions than values,
// no "%n", no "*", no positional arguments. "%%" prints a percent sign.

enum class format_kind { floats, text };

// True when `format` may be filled with `count` values of `kind`.
bool menu_format_valid(const char* format, format_kind kind, int count);

// Fills the format into `out` (255 bytes, the text cut to 254 characters).
// A format that is not valid gives an empty text and false.
bool menu_format_floats(char (&out)[255], const char* format, const float* values, int count);
bool menu_format_text(char (&out)[255], const char* format, const char* text);
