/*
 * Compares, hashes and rewrites game paths: fold lowers ASCII capitals and turns '/' into '\', and
 * both the equality test and the FNV-1a hash go through it, so names held equal hash alike.
 */
#include "packs/qbx_names.h"

#include <cstring>

namespace {
unsigned char fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  if (c == '/') return '\\';
  return c;
}
}  // namespace

void qbx_to_game_path(char* name) {
  for (; *name; ++name)
    if (*name == '/') *name = '\\';
}

bool qbx_name_equal(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (fold(static_cast<unsigned char>(*a)) != fold(static_cast<unsigned char>(*b))) return false;
    // Reached only when both folded bytes matched, so a zero here ends both names at once.
    if (*a == '\0') return true;
  }
}

uint64_t qbx_name_hash(const char* name) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (; *name; ++name) hash = (hash ^ fold(static_cast<unsigned char>(*name))) * 1099511628211ull;
  return hash;
}

int str_has_prefix(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0 ? 1 : 0;
}
