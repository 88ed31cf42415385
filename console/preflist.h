#pragma once
// Operations on a settings list (`preflist`, whose record the menu library's
// header carries): names with float values (the numeric list) or with text
// values (the string list). The game owns two lists and lends them to the
// console and menu libraries, which read and change values in place.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/text_utils.h"
#include "gui/gui_mox2.h"

namespace preflist_detail {
inline void copy_field(char* dst, const char* src) {
  snprintf(dst, 255, "%s", src ? src : "");
}
}  // namespace preflist_detail

// --- numeric list ---------------------------------------------------------

inline void preflist_create(preflist& p, int n) {
  p.names = static_cast<char (*)[255]>(calloc(n, 255));
  p.values = static_cast<float*>(calloc(n, sizeof(float)));
  p.count = n;
  p.readonly = 0;
}

inline void preflist_set(preflist& p, int i, const char* name, float value) {
  if (p.readonly || i < 0 || i >= p.count) return;
  preflist_detail::copy_field(p.names[i], name);
  p.values[i] = value;
}

inline float preflist_value(const preflist& p, int i) {
  return (i >= 0 && i < p.count) ? p.values[i] : 0.0f;
}

inline void preflist_set_value(preflist& p, int i, float value) {
  if (p.readonly || i < 0 || i >= p.count) return;
  p.values[i] = value;
}

inline void preflist_name(const preflist& p, int i, char* out) {
  preflist_detail::copy_field(out, (i >= 0 && i < p.count) ? p.names[i] : "");
}

inline int preflist_count(const preflist& p) { return p.count; }

// Index of the entry called `name` (any case). A name that is no entry may
// give the index as a decimal number; anything else, and any number outside
// the list, gives -1 so that no setter touches an entry by accident.
inline int preflist_index(const preflist& p, const char* name) {
  if (!name) return -1;
  for (int i = 0; i < p.count; i++)
    if (str_equal_nocase(p.names[i], name)) return i;
  char* end = nullptr;
  long n = strtol(name, &end, 10);
  if (end == name || *end != '\0' || n < 0 || n >= p.count) return -1;
  return static_cast<int>(n);
}

inline float preflist_value_by_name(const preflist& p, const char* name) {
  for (int i = 0; i < p.count; i++)
    if (name && str_equal_nocase(p.names[i], name)) return p.values[i];
  return -1.0f;
}

// --- string list ----------------------------------------------------------

inline void preflist_create_strings(preflist& p, int n) {
  p.names = static_cast<char (*)[255]>(calloc(n, 255));
  p.strings = static_cast<char (*)[255]>(calloc(n, 255));
  p.count = n;
  p.readonly = 0;
}

inline void preflist_define_string(preflist& p, int i, const char* name, const char* value) {
  if (i < 0 || i >= p.count) return;
  preflist_detail::copy_field(p.names[i], name);
  preflist_detail::copy_field(p.strings[i], value);
}

inline void preflist_set_string(preflist& p, int i, const char* text) {
  if (i < 0 || i >= p.count) return;
  preflist_detail::copy_field(p.strings[i], text);
}

inline const char* preflist_string(const preflist& p, int i) {
  return (i >= 0 && i < p.count) ? p.strings[i] : "";
}

inline void preflist_string_backspace(preflist& p, int i) {
  if (i < 0 || i >= p.count) return;
  size_t n = strlen(p.strings[i]);
  if (n > 0) p.strings[i][n - 1] = '\0';
}

// Appends one character; a full field stays as it is.
inline void preflist_string_append(preflist& p, int i, char c) {
  if (i < 0 || i >= p.count || c == '\0') return;
  size_t n = strlen(p.strings[i]);
  if (n + 1 >= sizeof p.strings[i]) return;
  p.strings[i][n] = c;
  p.strings[i][n + 1] = '\0';
}
