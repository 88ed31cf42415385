/*
 * A projectile that flies straight. Each update moves it by its speed times the elapsed seconds,
 * and it kills itself after ten seconds.
 */
#include "core/combat/obj_bullet.h"

#include "core/world/obj_kit.h"
#include "core/core_globals.h"

obj_bullet::obj_bullet(const char* model_name, obj_world* owner_, float damage_, int visible_,
                       float speed_, Vector3 position_, Vector3 direction_)
    : obj_projectile(model_name, owner_, damage_, speed_, position_), visible(visible_) {
  life = 10.0f;
  direction = direction_;
  // The bullet starts 3 units ahead of the given position, along its direction.
  position += direction * 3.0f;
  aim_along(direction);
  last_tick = obj_now();
  placeCollision();
}

void obj_bullet::placeCollision() { pose(2).place(colModel); }

void obj_bullet::update() {
  time_step = obj_time_step(last_tick);
  position += direction * speed * time_step;
  life -= time_step;
  if (life <= 0.0f) kill();
}
