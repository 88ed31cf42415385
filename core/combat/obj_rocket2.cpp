/*
 * The rocket2 starts one unit higher and one direction length ahead, and turns only by its yaw.
 * Each update moves it down by twice the gravity step as well as along its flight. Nothing in
 * update ends it; only a kill or a contact does.
 */
#include "core/combat/obj_rocket2.h"

#include <cmath>

#include "core/core_globals.h"
#include "core/world/obj_kit.h"

obj_rocket2::obj_rocket2(const char* model_name, obj_world* owner_, float damage_, float speed_,
                         Vector3 position_, Vector3 direction_)
    : obj_projectile(model_name, owner_, damage_, speed_, position_) {
  position.y += 1.0f;
  direction = direction_;
  yaw = std::atan2(direction.x, direction.z) * 180.0f / 3.1415927f;
  position += direction;
  last_tick = obj_now();
  placeCollision();
}

void obj_rocket2::placeCollision() { pose(0).place(colModel); }

void obj_rocket2::update() {
  time_step = obj_time_step(last_tick);
  position += core_gravity * time_step * 2.0f;
  position += direction * speed * time_step;
}
