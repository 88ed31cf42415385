/*
 * Checks the values a world object takes from setters, damage and data files, returning either the
 * value or a verdict. A refused value goes to refuse, which prints the object's type name and,
 * when set, its ATTR_NAME. The integer helpers clamp to the range of int instead of wrapping.
 */
#include "core/world/obj_values.h"

#include <cmath>
#include <limits>

#include "common/text_utils.h"
#include "core/core_globals.h"
#include "core/world/obj_world.h"
#include "core/world/world_names.h"

namespace {

constexpr int64_t kIntMin = std::numeric_limits<int>::min();
constexpr int64_t kIntMax = std::numeric_limits<int>::max();

// Both bounds are int64_t, so the full value is compared before the narrowing cast: 3000000000
// gives 2147483647.
int clamp_int(int64_t v) { return static_cast<int>(v < kIntMin ? kIntMin : (v > kIntMax ? kIntMax : v)); }

// "OBJ_VEHICLE Tank T1": the object's kind and, when it has one, its name.
void refuse(obj_world* obj, const char* what, float value) {
  const char* name = obj->getString(ATTR_NAME);
  core_output("^3WARNING^4 %s %s: %s %g refused, not a finite number", core_getobjname(obj->getType()),
              name ? name : "", what, static_cast<double>(value));
}

}  // namespace

bool obj_accepts(obj_world* obj, int attribute, float value) {
  if (std::isfinite(value)) return true;
  refuse(obj, va_format("attribute 0x%X", attribute), value);
  return false;
}

bool obj_accepts_damage(obj_world* obj, float amount) {
  // NaN and negative infinity fail both tests and are refused.
  if (std::isfinite(amount) || amount > 0.0f) return true;  // an infinite blow is still a blow
  refuse(obj, "damage", amount);
  return false;
}

int obj_add_saturated(int a, int64_t b) {
  // The bounds are int64_t, so kIntMax - a cannot overflow. With a = 2147483640 and b = 10, 10 >
  // 7, so the sum stops at 2147483647.
  if (b > kIntMax - a) return static_cast<int>(kIntMax);
  if (b < kIntMin - a) return static_cast<int>(kIntMin);
  return static_cast<int>(a + b);
}

int obj_int(intptr_t value) { return clamp_int(static_cast<int64_t>(value)); }

int obj_trunc(float value) {
  if (std::isnan(value)) return 0;
  // The float of kIntMax rounds up to 2147483648, so every value an int cannot hold is caught
  // before the cast.
  if (value >= static_cast<float>(kIntMax)) return static_cast<int>(kIntMax);
  if (value <= static_cast<float>(kIntMin)) return static_cast<int>(kIntMin);
  return static_cast<int>(value);
}

float obj_file_real(const char* path, const parsed_line& line, int arg, float keep) {
  const float value = str_to_float(line.arg[arg]);
  if (std::isfinite(value)) return value;
  core_output("^3WARNING^4 %s: %s %s refused, not a finite number", path, line.name, line.arg[arg]);
  return keep;
}

int obj_file_count(const char* path, const char* key, int value, int cap) {
  if (value >= 0 && value <= cap) return value;
  // A value below zero takes 0 and one above cap takes cap: with cap 10, -3 gives 0 and 12 gives
  // 10.
  const int held = value < 0 ? 0 : cap;
  core_output("^3WARNING^4 %s: %s %i is outside 0 to %i, %i taken", path, key, value, cap, held);
  return held;
}
