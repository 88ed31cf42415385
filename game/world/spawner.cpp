#include "game/world/spawner.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "common/number_check.h"
#include "common/parse_line.h"
#include "common/text_utils.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_world.h"
#include "game/shared/console_log.h"
#include "game/shared/core_binding.h"
#include "game/world/world_list.h"

namespace {

float num(const spawn_words& l, int i) { return str_to_float(l.at(i)); }

// The farthest from the origin a spawned object may stand, and the largest
// yaw, mass or checkpoint number a line may give.
constexpr double SPAWN_NUMBER_MAX = 1e6;

// Every word of the line from `first` on is a number the factories can take
// (a missing word counts as 0); otherwise a warning names the first that is not.
bool numbers_fit(const spawn_words& l, int first) {
  for (int i = first; i < l.count; i++) {
    double v = 0;
    if (!str_to_number(l.at(i), &v) || !(v >= -SPAWN_NUMBER_MAX && v <= SPAWN_NUMBER_MAX)) {
      con_printf("^3Warning! %s: \"%s\" is no number from %g to %g.", l.kind, l.at(i), -SPAWN_NUMBER_MAX,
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

obj_world* make_mark(const spawn_words& l) {
  if (!corep.new_kdx_mark) return nullptr;
  // Two marks share their speeds by their masses, so a mark needs one.
  const float mass = checked_float(l.at(1), 0.001f, SPAWN_NUMBER_MAX, 1, con_printf, "addobj kdx_mark", "mass");
  return corep.new_kdx_mark(model_path(l.at(0)).text, mass, num(l, 2), Vector3(num(l, 3), 0, num(l, 4)));
}

obj_world* make_raceorder(const spawn_words& l) {
  if (!corep.new_kdx_raceorder) return nullptr;
  return corep.new_kdx_raceorder(static_cast<int>(num(l, 0)), static_cast<int>(num(l, 1)),
                                 Vector3(num(l, 2), num(l, 3), num(l, 4)));
}

// The car starts at the course's first checkpoint.
obj_world* new_car(const char* car, float yaw, Vector3 at) {
  if (!corep.new_kdx_car) return nullptr;
  return corep.new_kdx_car(car, world_find_type(OBJ_KDX_RACEORDER, world_root, 0), yaw, at);
}

obj_world* make_car(const spawn_words& l) { return new_car(l.at(0), num(l, 1), Vector3(num(l, 2), num(l, 3), num(l, 4))); }

obj_world* make_decor(const spawn_words& l) {
  if (!corep.new_decor) return nullptr;
  return corep.new_decor(model_path(l.at(0)).text, num(l, 1), Vector3(num(l, 2), num(l, 3), num(l, 4)));
}

obj_world* make_static(const spawn_words& l) {
  if (!corep.new_static) return nullptr;
  return corep.new_static(model_path(l.at(0)).text, num(l, 1), Vector3(num(l, 2), num(l, 3), num(l, 4)));
}

// A plane stands on the ground: its line gives no height.
obj_world* make_plane(const spawn_words& l) {
  if (!corep.new_plane) return nullptr;
  return corep.new_plane(model_path(l.at(0)).text, num(l, 1), Vector3(num(l, 2), 0, num(l, 3)));
}

// The kinds a line may name: its first number word, and the factory call,
// which gives null when the core does not provide the factory.
struct spawn_row {
  const char* kind;
  int first_number;  // the words before it name a model or a car
  obj_world* (*build)(const spawn_words& line);
};

constexpr spawn_row kSpawnRows[] = {
    {"kdx_mark", 1, make_mark}, {"kdx_raceorder", 0, make_raceorder}, {"kdx_car", 1, make_car},
    {"decor", 1, make_decor},   {"static", 1, make_static},           {"plane", 1, make_plane},
};

const spawn_row* row_of(const char* kind) {
  for (const spawn_row& row : kSpawnRows)
    if (str_equal_nocase(kind, row.kind)) return &row;
  return nullptr;
}

// Runs a factory call; an object that cannot be built (its data missing, or
// memory short) gives null, with why in `cause`. Any other exception is a
// fault and passes on.
template <typename Make>
obj_world* build(Make make, std::string& cause) {
  try {
    return make();
  } catch (const obj_load_error& e) {
    cause = e.what();
  } catch (const std::bad_alloc&) {
    cause = "not enough memory";
  }
  return nullptr;
}

// The load error's line, with the kind in capitals and the line as shown,
// then why on a line of its own. A car's cause names its file.
void tell_load_error(const char* kind, const char* shown, const std::string& cause, const char* car) {
  char upper[255];
  str_copy_pad(kind, upper, sizeof upper);
  for (char* c = upper; *c; c++) *c = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
  con_printf("^3Warning! %s load error: %s", upper, shown);
  if (car) con_printf("^3The car %s (vehicles\\%s.kdx) cannot be made: %s.", car, car, cause.c_str());
  else con_printf("^3%s.", cause.c_str());
}

// Makes the object of a line whose text, as it is shown in a warning, is
// `shown`.
obj_world* spawn_shown(const spawn_words& l, const char* shown) {
  const spawn_row* row = row_of(l.kind);
  if (!row) {
    con_printf("^1Warning:^7 \"%s\" not loaded", shown);
    return nullptr;
  }
  std::string cause;
  obj_world* made = build([&] { return numbers_fit(l, row->first_number) ? row->build(l) : nullptr; }, cause);
  if (!cause.empty()) tell_load_error(l.kind, shown, cause, str_equal_nocase(l.kind, "kdx_car") ? l.at(0) : nullptr);
  return made;
}

}  // namespace

obj_world* world_spawn(const spawn_words& line) {
  // The line as /addobj hands it over: the kind and the seven words after
  // it, joined by single blanks, a missing word an empty one.
  std::string shown = line.kind;
  for (int i = 0; i < kSpawnShownWords; i++) shown += std::string(" ") + line.at(i);
  return spawn_shown(line, shown.c_str());
}

obj_world* world_addobj(const char* line) {
  const parsed_line l = parse_line(line);
  spawn_words words;
  words.kind = l.name;
  for (int i = 0; i < l.argc && i < kSpawnWordsMax; i++) words.word[words.count++] = l.arg[i];
  return spawn_shown(words, line ? line : "");
}

obj_world* world_spawn_car(const char* car, float yaw, float x, float y, float z) {
  const char* name = car ? car : "";
  std::string cause;
  obj_world* made = build([&] { return new_car(name, yaw, Vector3(x, y, z)); }, cause);
  if (!cause.empty()) {
    // Shown as the line a race's car is made from.
    char shown[400];
    snprintf(shown, sizeof shown, "kdx_car %s %g %g %g %g", name, static_cast<double>(yaw), static_cast<double>(x),
             static_cast<double>(y), static_cast<double>(z));
    tell_load_error("kdx_car", shown, cause, name);
  }
  return made;
}

void world_addobj_usage() {
  con_printf("Avaible objects:");
  con_printf("   plane <model> <yaw> <x> <z>");
}
