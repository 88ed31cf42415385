#pragma once
// The data files of drivable machines: vehicles\<name>.dat and
// ships\<name>.dat share one key-and-values format.
#include <string>
#include <vector>

#include "common/parse_line.h"

// Most gun pipes a vehicle and towers a ship may have.
constexpr int kMaxGunPipes = 16;
constexpr int kMaxTowers = 16;

struct drive_specs {
  char name[kParsedFieldSize] = {};
  char model[kParsedFieldSize] = {};
  char sounds[2][kParsedFieldSize] = {};  // idle, driving (a ship's alarm)
  char sound_fire[kParsedFieldSize] = {};
  float accelerate = 0, slowdown = 0, speed = 0, speed_back = 0, yaw = 0;
  int stayyaw = 0, mass = 0;
  int wpn_type = 0, damage_min = 0, damage_max = 0;
  int wpn_time = 0, wpn_ammo = 0;
  float head = 0, headfire = 0;
  int fire_view = 0, follow_view = 0;
  float health = 0, fuel = 0, fuel_per_100km = 0;
  std::vector<float> gun_pipes;  // sideways offsets; vehicles only
  float sink_pitch = 0, sink_roll = 0;  // ships only
  std::vector<std::string> towers;      // ships only: "vehicle x y z"
};

enum class drive_kind { vehicle, ship };

// Reads the file into specs; keys the kind does not know are ignored, later
// lines overwrite earlier ones (gun pipes and towers add up, to at most
// kMaxGunPipes and kMaxTowers); a number that is not finite is refused with a
// warning. False when the file cannot be read.
bool drive_read_file(const char* path, drive_kind kind, drive_specs& specs);
