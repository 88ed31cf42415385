#pragma once
// What the five flying projectiles (fragment, rocket, rocket2, bullet, arrow)
// share: their model, damage and speed, the frame's time step, and the three
// ways they end: the contact rule, the plain release and the explosion.
#include <cstdint>

#include "core/world/obj_pose.h"
#include "core/world/obj_world.h"

class Model;

class MOX_EXPORT obj_projectile : public obj_world {
 public:
  // ATTR_SPEED, ATTR_DAMAGE and ATTR_RADIUS (the model's bounding radius).
  float getFloat(int id) override;
  // ATTR_SPEED.
  void setFloat(int id, float value) override;
  // The collision model made again from the model.
  void buildCollision() override;

  uint32_t last_tick = 0;
  float life = 0.0f;  // seconds left; unused by the rocket2
  float hit_damage = 0.0f;  // what a victim takes
  float time_step = 0.0f;
  float speed = 0.0f;
  float yaw = 0.0f;    // degrees
  float pitch = 0.0f;  // degrees
  Model* model = nullptr;  // shared through the model table

 protected:
  // Fetches the model and builds the collision model from it. A damage that
  // is not above 0 becomes 1.
  obj_projectile(const char* model_name, obj_world* owner_, float damage, float speed_,
                 Vector3 position_);

  // Yaw and pitch of a flight direction, in degrees.
  void aim_along(Vector3 dir);

  // The collide rule: on contact with a live victim, the victim takes the
  // damage and the projectile ends. Fragments are victims only when asked.
  void hit_on_contact(obj_world* other, bool fragments_too);

  // Ends the projectile without a blast.
  void release();

  // Ends the projectile with a bang, fragments and a killing sphere
  // (obj_projectile_blast.cpp).
  void explode();

  // What both ends share: no damage, model, collision, speed or owner left,
  // and the projectile dead.
  void end_flight();

  // The position, turned by the yaw when turns >= 1 and by the pitch too
  // when turns is 2.
  obj_pose pose(int turns) const;
  // Draws the model at the pose if it lies in front of the camera, and puts
  // the collision model there. `visible` false places only.
  void draw_turned(int turns, bool visible);
};

// A credited hit on a live network player: the owner's score grows by the
// kill bonus and the victim learns the owner's name as its killer's. Nothing
// without an owner, when the victim is dead, or when the owner is the victim.
MOX_EXPORT void combat_credit_hit(obj_world* owner, obj_world* victim);
