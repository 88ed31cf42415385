/*
 * Keeps a blast's lingering damage zone alive for life seconds, counted down in update. collide
 * hurts each victim of the blast victim types, and each network player that is neither dead nor
 * remote, when its centre lies within radius. The damage is damage per second times the last
 * update's time step, and the owner is credited for hits on network players.
 */
#include "core/combat/obj_killingsphere.h"

#include "core/combat/obj_projectile.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_type_sets.h"
#include "core/core_globals.h"

obj_killingsphere::obj_killingsphere(obj_world* owner_, float damage_per_second_, float radius_,
                                     float life_, Vector3 position_)
    : obj_world(position_),
      life(life_),
      damage_per_second(damage_per_second_ > 0.0f ? damage_per_second_ : 1.0f),
      radius(radius_) {
  owner = owner_;
  last_tick = obj_now();
}

void obj_killingsphere::kill() {
  if (state != OBJ_ALIVE) return;
  damage_per_second = 0.0f;
  owner = nullptr;
  state = OBJ_DEAD;
}

void obj_killingsphere::update() {
  time_step = obj_time_step(last_tick);
  life -= time_step;
  if (life <= 0.0f) kill();
}

// Containment is by centre distance alone; the victim's state is not asked,
// except a network player's.
void obj_killingsphere::collide(obj_world* other) {
  if (!other || other == this) return;
  const int type = other->getType();
  const float distance = (other->position - position).length();
  if (type == OBJ_NETWORKPLAYER) {
    if (other->state == OBJ_DEAD || distance > radius || other->getInt(ATTR_REMOTE) != 0) return;
    combat_credit_hit(owner, other);
  } else if (!obj_type_in(kBlastVictimTypes, type) || distance > radius) {
    return;
  }
  other->damage(damage_per_second * time_step);
}
