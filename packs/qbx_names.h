#pragma once
// Entry names as game paths. libunrar reports stored names with '/' on this
// platform while game paths use '\': names are turned into game paths before
// they are compared, printed or listed.
#include <cstdint>

// Turns every '/' of `name` into '\', in place.
void qbx_to_game_path(char* name);

// Whole names equal ignoring ASCII case, '/' and '\' counting as one separator.
bool qbx_name_equal(const char* a, const char* b);

// A hash of the name under which names that qbx_name_equal holds equal fall together.
uint64_t qbx_name_hash(const char* name);

// 1 when the first strlen(prefix) bytes of text equal prefix (case-sensitive).
int str_has_prefix(const char* text, const char* prefix);
