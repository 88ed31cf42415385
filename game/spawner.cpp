#include "game/spawner.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "common/number_check.h"
#include "common/parse_line.h"
#include "common/text_utils.h"
#include "core/world/obj_world.h"
#include "game/console_log.h"
#include "game/core_binding.h"
#include "game/world_list.h"

namespace {

using model_yaw_at = obj_world* (*)(const char*, float, Vector3);
using mark_factory = obj_world* (*)(const char*, float, float, Vector3);
using car_factory = obj_world* (*)(const char*, obj_world*, float, Vector3);
using raceorder_factory = obj_world* (*)(int, int, Vector3);

template <typename F>
F factory(core_proc proc) {
  return reinterpret_cast<F>(proc);
}

float num(const parsed_line& l, int i) { return str_to_float(l.arg[i]); }

// The farthest from the origin a spawned object may stand, and the largest
// yaw, mass or checkpoint number a line may give.
constexpr double SPAWN_NUMBER_MAX = 1e6;

// Every word of the line from `first` on is a number the factories can take
// (a missing word counts as 0); otherwise a warning names the first that is not.
bool numbers_fit(const parsed_line& l, int first) {
  for (int i = first; i < l.argc && i < kParsedMaxArgs; i++) {
    double v = 0;
    if (!str_to_number(l.arg[i], &v) || !(v >= -SPAWN_NUMBER_MAX && v <= SPAWN_NUMBER_MAX)) {
      con_printf("^3Warning! %s: \"%s\" is no number from %g to %g.", l.name, l.arg[i], -SPAWN_NUMBER_MAX,
                 SPAWN_NUMBER_MAX);
      return false;
    }
  }
  return true;
}

struct model_path {
  char text[255];
  explicit model_path(const char* model) { str_copy_pad(str_concat("models\\", model), text, sizeof text); }
};

// The factory call for the line's kind; null for an unknown kind or a
// factory the core does not provide.
obj_world* make(const parsed_line& l, bool& known) {
  known = true;
  const char* kind = l.name;
  bool named = false;
  for (const char* k : {"kdx_mark", "kdx_raceorder", "kdx_car", "decor", "static", "plane"}) named |= str_equal_nocase(kind, k) != 0;
  if (!named) {
    known = false;
    return nullptr;
  }
  // Every kind but the race order names a model or car first.
  if (!numbers_fit(l, str_equal_nocase(kind, "kdx_raceorder") ? 0 : 1)) return nullptr;
  if (str_equal_nocase(kind, "kdx_mark")) {
    auto f = factory<mark_factory>(corep.new_kdx_mark);
    // Two marks share their speeds by their masses, so a mark needs one.
    const float mass = checked_float(l.arg[1], 0.001f, SPAWN_NUMBER_MAX, 1, con_printf, "addobj kdx_mark", "mass");
    return f ? f(model_path(l.arg[0]).text, mass, num(l, 2), Vector3(num(l, 3), 0, num(l, 4))) : nullptr;
  }
  if (str_equal_nocase(kind, "kdx_raceorder")) {
    auto f = factory<raceorder_factory>(corep.new_kdx_raceorder);
    return f ? f(static_cast<int>(num(l, 0)), static_cast<int>(num(l, 1)), Vector3(num(l, 2), num(l, 3), num(l, 4)))
             : nullptr;
  }
  if (str_equal_nocase(kind, "kdx_car")) {
    auto f = factory<car_factory>(corep.new_kdx_car);
    obj_world* first = world_find_type(OBJ_KDX_RACEORDER, world_root, 0);
    return f ? f(l.arg[0], first, num(l, 1), Vector3(num(l, 2), num(l, 3), num(l, 4))) : nullptr;
  }
  if (str_equal_nocase(kind, "decor") || str_equal_nocase(kind, "static")) {
    auto f = factory<model_yaw_at>(str_equal_nocase(kind, "decor") ? corep.new_decor : corep.new_static);
    return f ? f(model_path(l.arg[0]).text, num(l, 1), Vector3(num(l, 2), num(l, 3), num(l, 4))) : nullptr;
  }
  if (str_equal_nocase(kind, "plane")) {
    auto f = factory<model_yaw_at>(corep.new_plane);
    return f ? f(model_path(l.arg[0]).text, num(l, 1), Vector3(num(l, 2), 0, num(l, 3))) : nullptr;
  }
  known = false;
  return nullptr;
}

}  // namespace

obj_world* world_addobj(const char* line) {
  const parsed_line l = parse_line(line);
  bool known = false;
  try {
    obj_world* obj = make(l, known);
    if (!known) con_printf("^1Warning:^7 \"%s\" not loaded", line ? line : "");
    return obj;
  } catch (...) {
    char kind[255];
    str_copy_pad(l.name, kind, sizeof kind);
    for (char* c = kind; *c; c++) *c = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
    con_printf("^3Warning! %s load error: %s", kind, line);
    return nullptr;
  }
}

void world_addobj_usage() {
  con_printf("Avaible objects:");
  con_printf("   plane <model> <yaw> <x> <z>");
}
