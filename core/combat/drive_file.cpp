#include "core/combat/drive_file.h"

#include "common/text_utils.h"
#include "core/combat/combat_shared.h"

namespace {

bool is(const parsed_line& line, const char* key) { return str_equal_nocase(line.name, key); }

float real(const parsed_line& line, int i) { return str_to_float(line.arg[i]); }
int integer(const parsed_line& line, int i) { return str_to_int(line.arg[i]); }

void copy(const char* text, char* field) { str_copy_pad(text, field, kParsedFieldSize); }

// The keys vehicles and ships share. False for any other key.
bool read_common(const parsed_line& l, drive_specs& s) {
  if (is(l, "name")) copy(l.arg[0], s.name);
  else if (is(l, "model")) copy(l.arg[0], s.model);
  else if (is(l, "sounds")) copy(l.arg[0], s.sounds[0]), copy(l.arg[1], s.sounds[1]);
  else if (is(l, "sound_fire")) copy(l.arg[0], s.sound_fire);
  else if (is(l, "accelerate")) s.accelerate = real(l, 0);
  else if (is(l, "slowdown")) s.slowdown = real(l, 0);
  else if (is(l, "speed")) s.speed = real(l, 0);
  else if (is(l, "speed_back")) s.speed_back = real(l, 0);
  else if (is(l, "yaw")) s.yaw = real(l, 0);
  else if (is(l, "mass")) s.mass = integer(l, 0);
  else if (is(l, "wpn"))
    s.wpn_type = integer(l, 0), s.damage_min = integer(l, 1), s.damage_max = integer(l, 2);
  else if (is(l, "wpn_time")) s.wpn_time = integer(l, 0);
  else if (is(l, "wpn_ammo")) s.wpn_ammo = integer(l, 0);
  else if (is(l, "head")) s.head = real(l, 0);
  else if (is(l, "headfire")) s.headfire = real(l, 0);
  else if (is(l, "fire_view")) s.fire_view = integer(l, 0);
  else if (is(l, "health")) s.health = real(l, 0);
  else if (is(l, "fuel")) s.fuel = real(l, 0);
  else if (is(l, "fuel_per_100km")) s.fuel_per_100km = real(l, 0);
  else return false;
  return true;
}

void read_vehicle_key(const parsed_line& l, drive_specs& s) {
  if (is(l, "stayyaw")) s.stayyaw = integer(l, 0);
  else if (is(l, "follow_view")) s.follow_view = integer(l, 0);
  else if (is(l, "gpipe")) s.gun_pipes.push_back(real(l, 0));
}

void read_ship_key(const parsed_line& l, drive_specs& s) {
  if (is(l, "sink_pitch")) s.sink_pitch = real(l, 0);
  else if (is(l, "sink_roll")) s.sink_roll = real(l, 0);
  else if (is(l, "newtower")) s.towers.emplace_back(l.arg[0]);
}

}  // namespace

bool drive_read_file(const char* path, drive_kind kind, drive_specs& specs) {
  return combat_read_data_file(path, [&](const parsed_line& line) {
    if (read_common(line, specs)) return;
    if (kind == drive_kind::vehicle)
      read_vehicle_key(line, specs);
    else
      read_ship_key(line, specs);
  });
}
