/*
 * Sets a blast splinter off one unit above and one unit along a random direction from its origin;
 * each update then moves it by gravity and by direction times speed, and counts its life down
 * until kill releases it.
 */
#include "core/combat/obj_fragment.h"

#include "common/random.h"
#include "core/core_globals.h"
#include "core/world/obj_kit.h"

obj_fragment::obj_fragment(const char* model_name, obj_world* owner_, float damage_, float speed_,
                           Vector3 position_)
    : obj_projectile(model_name, owner_, damage_, speed_, position_) {
  life = 1.5f;
  position.y += 1.0f;
  // The x and z rolls fall in -10..9 and y in 0..7 for non-negative rolls; for example, rolls of
  // 15, 3 and 4 give (5, 3, -6) before normalising.
  direction = Vector3(static_cast<float>(mox_rand() % 20 - 10), static_cast<float>(mox_rand() % 8),
                      static_cast<float>(mox_rand() % 20 - 10));
  direction.normalize();
  position += direction;
  last_tick = obj_now();
  placeCollision();
}

void obj_fragment::placeCollision() { pose(0).place(colModel); }

void obj_fragment::update() {
  time_step = obj_time_step(last_tick);
  position += core_gravity * time_step;
  position += direction * speed * time_step;
  life -= time_step;
  if (life <= 0.0f) kill();
}
