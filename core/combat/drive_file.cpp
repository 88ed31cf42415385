/*
 * Reads a vehicle or ship data file line by line into a drive_specs record. Each line first tries
 * the keys both machines share and then the keys of its own kind, and unknown keys are dropped
 * without a message. After the whole file is read, the two repeatable lists are cut to their caps,
 * so each cap is checked once rather than on every line.
 */
#include "core/combat/drive_file.h"

#include "common/text_utils.h"
#include "core/combat/combat_shared.h"
#include "core/world/obj_values.h"

namespace {

// Key names match regardless of case.
bool is(const parsed_line& line, const char* key) { return str_equal_nocase(line.name, key); }

int integer(const parsed_line& line, int i) { return str_to_int(line.arg[i]); }

void copy(const char* text, char* field) { str_copy_pad(text, field, kParsedFieldSize); }

// A number of the line; a value that is not a finite number leaves `field`
// as it was.
void real(const char* path, const parsed_line& line, int i, float& field) {
  // The current value is passed as the fallback, so a refused number keeps whatever an earlier
  // line or the default set.
  field = obj_file_real(path, line, i, field);
}

// The keys vehicles and ships share. False for any other key.
bool read_common(const char* path, const parsed_line& l, drive_specs& s) {
  if (is(l, "name")) copy(l.arg[0], s.name);
  else if (is(l, "model")) copy(l.arg[0], s.model);
  else if (is(l, "sounds")) copy(l.arg[0], s.sounds[0]), copy(l.arg[1], s.sounds[1]);
  else if (is(l, "sound_fire")) copy(l.arg[0], s.sound_fire);
  else if (is(l, "accelerate")) real(path, l, 0, s.accelerate);
  else if (is(l, "slowdown")) real(path, l, 0, s.slowdown);
  else if (is(l, "speed")) real(path, l, 0, s.speed);
  else if (is(l, "speed_back")) real(path, l, 0, s.speed_back);
  else if (is(l, "yaw")) real(path, l, 0, s.yaw);
  else if (is(l, "mass")) s.mass = integer(l, 0);
  else if (is(l, "wpn"))
    s.wpn_type = integer(l, 0), s.damage_min = integer(l, 1), s.damage_max = integer(l, 2);
  else if (is(l, "wpn_time")) s.wpn_time = integer(l, 0);
  else if (is(l, "wpn_ammo")) s.wpn_ammo = integer(l, 0);
  else if (is(l, "head")) real(path, l, 0, s.head);
  else if (is(l, "headfire")) real(path, l, 0, s.headfire);
  else if (is(l, "fire_view")) s.fire_view = integer(l, 0);
  else if (is(l, "health")) real(path, l, 0, s.health);
  else if (is(l, "fuel")) real(path, l, 0, s.fuel);
  else if (is(l, "fuel_per_100km")) real(path, l, 0, s.fuel_per_100km);
  else return false;
  return true;
}

void read_vehicle_key(const char* path, const parsed_line& l, drive_specs& s) {
  if (is(l, "stayyaw")) s.stayyaw = integer(l, 0);
  else if (is(l, "follow_view")) s.follow_view = integer(l, 0);
  else if (is(l, "gpipe")) s.gun_pipes.push_back(obj_file_real(path, l, 0, 0.0f));
}

void read_ship_key(const char* path, const parsed_line& l, drive_specs& s) {
  if (is(l, "sink_pitch")) real(path, l, 0, s.sink_pitch);
  else if (is(l, "sink_roll")) real(path, l, 0, s.sink_roll);
  else if (is(l, "newtower")) s.towers.emplace_back(l.arg[0]);
}

// A repeatable key keeps at most `cap` entries.
template <class T>
void cap_list(const char* path, const char* key, std::vector<T>& list, int cap) {
  // The count passed on is the list's size, or cap + 1 when the list is longer. For example, 20
  // gun pipes with a cap of 16 are reported as 17, and the list is then resized to whatever
  // obj_file_count returns.
  const int count = list.size() > static_cast<size_t>(cap) ? cap + 1 : static_cast<int>(list.size());
  list.resize(obj_file_count(path, key, count, cap));
}

}  // namespace

bool drive_read_file(const char* path, drive_kind kind, drive_specs& specs) {
  const bool read = combat_read_data_file(path, [&](const parsed_line& line) {
    if (read_common(path, line, specs)) return;
    if (kind == drive_kind::vehicle)
      read_vehicle_key(path, line, specs);
    else
      read_ship_key(path, line, specs);
  });
  cap_list(path, "gpipe", specs.gun_pipes, kMaxGunPipes);
  cap_list(path, "newtower", specs.towers, kMaxTowers);
  return read;
}
