#pragma once
// What a strategy squad and a production building truly share: the keys of
// their data files that mean the same in both, the three levels with their
// models, health, damage and armour, the pause that every hit starts, and
// the arrows they shoot.
#include <vector>

#include "common/vector3.h"
#include "core/world/obj_codes.h"
#include "core/world/obj_fields.h"

class Model;
class obj_world;

// Arrow kinds and levels of the armour tables.
constexpr int kRpgArmorKinds = 8;
constexpr int kRpgLevels = kObjLevels;

struct rpg_stats {
  char name[255] = {};
  Model* models[kRpgLevels] = {};  // keys model0, model1, model2
  Model* current_model = nullptr;  // the model of the current level
  float health_max[kRpgLevels] = {};
  float damage_min[kRpgLevels] = {};
  float damage_max[kRpgLevels] = {};
  int damage_type = 0;  // the kind of the arrows shot
  float armor[kRpgArmorKinds][kRpgLevels] = {};
  float replenish_life = 0;  // health regained per second
  float missile_range = 0;
  float missile_speed = 0;
  int attack_delay = 0;       // ms between two arrows
  int hit_recovery = 0;       // ms of the pause after a hit
  int hit_recovery_left = 0;  // ms until regeneration may run again
  int level = 1;              // 1 to 3

  // After the file: every level's model prepared, level 1 shown in its pose
  // at time 0.
  void rpg_prepare_models();
  float rpg_health_max() const { return health_max[level - 1]; }
  // What an arrow of that kind and damage takes through the armour of the
  // current level; a kind outside the table is not resisted.
  float rpg_damage_taken(int kind, float damage) const;
  // An arrow of the current level's damage from `start` at `target`, linked
  // at the tail of the shooter's world list.
  void rpg_shoot(obj_world* shooter, Vector3 start, Vector3 target) const;
  // The HUD line "Max HP: <health max of the level>", right-aligned at y.
  void rpg_draw_health_max(float y) const;
};

// "armor <kind> a1 a2 a3": the share of that kind's damage resisted per level.
void rpg_read_armor(rpg_stats& stats, const char* path, const parsed_line& line);

// The rows of the keys that mean the same for squads and buildings:
// name, model0 to model2, health, replenish_life, missle_range, damage_min,
// damage_max, damage_type, armor, attack_delay, missle_speed, hitrecovery.
template <class T>
std::vector<obj_field<T>> rpg_stat_rows() {
  return {
      {.key = "name", .attr = ATTR_NAME, .value = &T::name},
      {.key = "model0", .value = obj_level_model<T>{&T::models, 0}},
      {.key = "model1", .value = obj_level_model<T>{&T::models, 1}},
      {.key = "model2", .value = obj_level_model<T>{&T::models, 2}},
      {.key = "health", .value = obj_per_level<T>{&T::health_max}},
      {.key = "replenish_life", .value = &T::replenish_life},
      {.key = "missle_range", .value = &T::missile_range},
      {.key = "damage_min", .value = obj_per_level<T>{&T::damage_min}},
      {.key = "damage_max", .value = obj_per_level<T>{&T::damage_max}},
      {.key = "damage_type", .value = &T::damage_type},
      {.key = "armor", .value = obj_reader<T>{[](T& obj, const char* path, const parsed_line& line) {
         rpg_read_armor(obj, path, line);
       }}},
      {.key = "attack_delay", .value = &T::attack_delay},
      {.key = "missle_speed", .value = &T::missile_speed},
      {.key = "hitrecovery", .value = &T::hit_recovery},
      {.attr = ATTR_LEVEL, .value = &T::level},
      {.attr = ATTR_RADIUS, .value = obj_computed<T>{[](T& obj) { return obj_model_radius(obj.current_model); }}},
  };
}
