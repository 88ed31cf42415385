/*
 * A rocket flies straight along its direction and carries its own looping flight sound, which it
 * moves along with it on each update. update counts life down and calls kill once life reaches 0.
 * kill stops the sound, explodes, and then deletes the sound. The destructor deletes the sound too
 * if kill never ran.
 */
#include "core/combat/obj_rocket.h"

#include "core/world/obj_kit.h"
#include "core/core_globals.h"
#include "core/world/obj_sound.h"

// The flight sound is the attached object: owned here, not in the world list.
obj_rocket::obj_rocket(const char* model_name, obj_world* owner_, float damage_, float speed_,
                       Vector3 position_, Vector3 direction_)
    : obj_projectile(model_name, owner_, damage_, speed_, position_) {
  life = 15.0f;
  direction = direction_;
  position += direction * 3.0f;
  attached = new obj_snd_loop3d("sounds\\rocket.wav", position);
  attached->command(CMD_PLAY);
  aim_along(direction);
  placeCollision();
  last_tick = obj_now();
}

obj_rocket::~obj_rocket() { release_flight_sound(); }

void obj_rocket::release_flight_sound() {
  if (!attached) return;
  attached->kill();
  delete attached;
  attached = nullptr;
}

void obj_rocket::kill() {
  if (state == OBJ_DEAD) return;
  if (attached) attached->command(CMD_STOP);
  explode();
  // explode runs while the sound still exists. Clearing the pointer afterwards keeps the
  // destructor from deleting the sound a second time.
  release_flight_sound();
}

void obj_rocket::placeCollision() { pose(2).place(colModel); }

void obj_rocket::update() {
  time_step = obj_time_step(last_tick);
  position += direction * speed * time_step;
  if (attached) {
    attached->position = position;
    attached->direction = direction;
    attached->update();
  }
  life -= time_step;
  if (life <= 0.0f) kill();
}
