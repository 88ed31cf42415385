/*
 * Counts a bomb's fuse down by engine time and, once it runs out, bursts it a single time into ten
 * fragments and a killing sphere at its position. The constructor starts the clock that update
 * reads, update subtracts each step and calls kill at or below zero, and kill leaves the bomb
 * inert by dropping its model and owner, so draw shows nothing afterwards.
 */
#include "core/combat/obj_timedbomb.h"

#include "core/combat/obj_fragment.h"
#include "core/combat/obj_killingsphere.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_pose.h"

obj_timedbomb::obj_timedbomb(const char* model_name, obj_world* owner_, float damage, float radius_,
                             float time, Vector3 position_)
    : obj_world(position_),
      time_left(time),
      damage_(damage > 0.0f ? damage : 1.0f),
      radius(radius_),
      model(obj_find_model(model_name)) {
  owner = owner_;
  last_tick = obj_now();
}

// Bursts once: a bomb already gone would otherwise burst again with every
// update until the game removes it.
void obj_timedbomb::kill() {
  if (state != OBJ_ALIVE) return;
  for (int i = 0; i < 10; ++i)
    append(new obj_fragment("models\\fragment.ms3d", owner, damage_ / 4.0f, 5.5f, position));
  append(new obj_killingsphere(owner, damage_, radius, 2.5f, position));
  // Zeroed after the burst, so ATTR_DAMAGE then reads 0.
  damage_ = 0.0f;
  model = nullptr;
  owner = nullptr;
  state = OBJ_DEAD;
}

void obj_timedbomb::draw() {
  if (model) obj_pose(position).whole(model).draw();
}

void obj_timedbomb::update() {
  time_step = obj_time_step(last_tick);
  time_left -= time_step;
  if (time_left <= 0.0f) kill();
}
