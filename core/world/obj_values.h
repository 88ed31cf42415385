#pragma once
// The checks a value passes before a world object takes it from outside: a
// setter's argument (a peer or a script may send anything), a damage amount,
// a number or a count from a data file. A value refused is reported on the
// console with the object or file it was meant for, and the object keeps
// what it had. Scores saturate instead of wrapping around.
#include <cstdint>

#include "common/export.h"
#include "common/parse_line.h"

class obj_world;

// False, with a warning, when a value given to `obj` for `attribute` (an
// ATTR_* id) is not a finite number.
MOX_EXPORT bool obj_accepts(obj_world* obj, int attribute, float value);
// The same for a damage amount (an infinite blow passes).
MOX_EXPORT bool obj_accepts_damage(obj_world* obj, float amount);
// A damage amount taken off what is left (a projectile's life, a bomb's
// time), when it is accepted.
inline void obj_take(obj_world* obj, float& left, float amount) {
  if (obj_accepts_damage(obj, amount)) left -= amount;
}

// a + b held within the range of int.
MOX_EXPORT int obj_add_saturated(int a, int64_t b);
// A pointer-wide setter value held within the range of int.
MOX_EXPORT int obj_int(intptr_t value);
// A float truncated toward zero, held within the range of int (NaN gives 0).
MOX_EXPORT int obj_trunc(float value);

// Argument `arg` of a data-file line as a real number; `keep` (with a
// warning naming the file and key) when it is not a finite number.
MOX_EXPORT float obj_file_real(const char* path, const parsed_line& line, int arg, float keep);
// A count from a data file held within 0..cap, with a warning when it is not.
MOX_EXPORT int obj_file_count(const char* path, const char* key, int value, int cap);
