/*
 * Implements the squad and building stats: it reads an armour row into the per-level table,
 * prepares the level models, scales incoming damage by the current armour, spawns arrows and draws
 * the max-health line. Each per-level lookup here indexes with level - 1, so level has to stay
 * between 1 and kRpgLevels.
 */
#include "core/combat/rpg_stats.h"

#include <cstdio>
#include <new>

#include "common/text_utils.h"
#include "core/combat/obj_arrow.h"
#include "core/core_globals.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_values.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"

// A kind outside 0 to kRpgArmorKinds - 1 is reported and the whole line is skipped. Otherwise
// argument 1 + i fills level i, with the value already stored passed as the default.
void rpg_read_armor(rpg_stats& stats, const char* path, const parsed_line& line) {
  const int kind = str_to_int(line.arg[0]);
  if (kind < 0 || kind >= kRpgArmorKinds) {
    core_output("^1%s: no armour kind %d", path, kind);
    return;
  }
  for (int i = 0; i < kRpgLevels; ++i) stats.armor[kind][i] = obj_file_real(path, line, 1 + i, stats.armor[kind][i]);
}

void rpg_stats::rpg_prepare_models() {
  for (Model* model : models) obj_model_prepare(model);
  // The first level's model is shown whatever level the file set.
  current_model = models[0];
  obj_model_animate(current_model, 0, 1, 0);
}

float rpg_stats::rpg_damage_taken(int kind, float damage) const {
  // For example, armour 0.25 at the current level turns 40 damage into 30, and a kind of -1 lets
  // all 40 through.
  const float resisted = kind >= 0 && kind < kRpgArmorKinds ? armor[kind][level - 1] : 0.0f;
  return (1.0f - resisted) * damage;
}

void rpg_stats::rpg_shoot(obj_world* shooter, Vector3 start, Vector3 target) const {
  Vector3 aim = target - start;
  aim.normalize();
  const float damage =
      static_cast<float>(rand_range(obj_trunc(damage_min[level - 1]), obj_trunc(damage_max[level - 1])));
  // When allocation fails, nothing is shot. Otherwise the arrow is linked into the shooter's world
  // list.
  if (obj_world* arrow = new (std::nothrow)
          obj_arrow("models\\arrow.ms3d", shooter, damage, damage_type, 1, missile_speed, start, aim))
    shooter->append(arrow);
}

void rpg_stats::rpg_draw_health_max(float y) const {
  mox23_text* text = obj_text();
  if (!text) return;
  char line[64];
  std::snprintf(line, sizeof line, "Max HP: %i", obj_trunc(rpg_health_max()));
  text->draw_text(0, 1020, y, line, 2);
}
