/*
 * Gives the flying projectiles their shared behaviour. Construction fetches the model and builds
 * the collision model, and the table answers speed, damage and radius. A subclass's collide calls
 * hit_on_contact, which damages the victim and then calls the subclass's own kill. end_flight
 * clears damage, model, collision, speed and owner, so a dead projectile draws and hits nothing.
 * pose and draw_turned build one turned pose that both drawing and collision placing use.
 */
#include "core/combat/obj_projectile.h"

#include <cmath>

#include "core/core_globals.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_pose.h"
#include "core/world/obj_type_sets.h"
#include "core/world/world_draw.h"

namespace {

constexpr float kRadToDeg = 180.0f / 3.1415927f;

// Only ATTR_SPEED is settable. ATTR_RADIUS is not stored: it is worked out from the current model
// at each read.
const obj_fields<obj_projectile> kFields(
    {
        {.attr = ATTR_SPEED, .value = &obj_projectile::speed, .settable = true},
        {.attr = ATTR_DAMAGE, .value = &obj_projectile::hit_damage},
        {.attr = ATTR_RADIUS,
         .value = obj_computed<obj_projectile>{[](obj_projectile& p) { return obj_model_radius(p.model); }}},
    },
    obj_setters::finite);

}  // namespace

void combat_credit_hit(obj_world* owner, obj_world* victim) {
  // The owner is checked first, so a null owner is never dereferenced. Requiring a live victim
  // keeps a hit on an already dead player from scoring.
  if (!owner || owner == victim || victim->state != OBJ_ALIVE) return;
  owner->setInt(ATTR_SCORE, obj_add_saturated(owner->getInt(ATTR_SCORE), core_kill_bonus));
  victim->setString(ATTR_KILLER_NAME, owner->getString(ATTR_NAME));
}

obj_projectile::obj_projectile(const char* model_name, obj_world* owner_, float damage,
                               float speed_, Vector3 position_)
    : obj_world(position_), hit_damage(damage > 0.0f ? damage : 1.0f), speed(speed_) {
  owner = owner_;
  model = obj_find_model(model_name);
  // The call names obj_projectile's version explicitly. Subclass constructors then place this
  // collision model at their own pose.
  obj_projectile::buildCollision();
}

void obj_projectile::buildCollision() {
  // Destroying first lets buildCollision run again without leaving the previous collision model
  // behind.
  obj_colmodel_destroy(colModel);
  obj_build_colmodel(this, model);
}

float obj_projectile::getFloat(int id) { return kFields.get_float(*this, id); }

void obj_projectile::setFloat(int id, float value) { kFields.set_float(*this, id, value); }

void obj_projectile::aim_along(Vector3 dir) {
  // Direction (1,0,0) gives yaw 90 and pitch 0. Direction (0,1,1) gives yaw 0 and pitch -45, since
  // pitch is the negated elevation above the xz plane.
  yaw = std::atan2(dir.x, dir.z) * kRadToDeg;
  pitch = -std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z)) * kRadToDeg;
}

void obj_projectile::hit_on_contact(obj_world* other, bool fragments_too) {
  if (!other || other == this) return;
  const int type = other->getType();
  // Network players whose ATTR_REMOTE is nonzero are skipped. A landed hit on a local player is
  // credited before the damage, because combat_credit_hit needs the victim still alive.
  if (type == OBJ_NETWORKPLAYER) {
    if (other->state == OBJ_DEAD || other->getInt(ATTR_REMOTE) != 0) return;
    if (!colModel || !other->colModel) return;
    if (!obj_colmodel_collides(colModel, other->colModel)) return;
    combat_credit_hit(owner, other);
  } else {
    // Any other type must be in the victim set. The rocket passes true, adding the fragment types;
    // the rocket2 passes false.
    const uint64_t victims = fragments_too ? kShotVictimTypes | kShotFragmentTypes : kShotVictimTypes;
    if (!obj_type_in(victims, type)) return;
    if (other->state == OBJ_DEAD || !colModel || !other->colModel) return;
    if (!obj_colmodel_collides(colModel, other->colModel)) return;
  }
  // kill is virtual. For both rockets it explodes, so one contact damages the victim and sets off
  // the blast.
  other->damage(hit_damage);
  kill();
}

void obj_projectile::release() {
  // Only a live projectile is released, so a second release changes nothing.
  if (state != OBJ_ALIVE) return;
  end_flight();
}

void obj_projectile::end_flight() {
  hit_damage = 0.0f;
  model = nullptr;
  obj_colmodel_destroy(colModel);
  speed = 0.0f;
  owner = nullptr;
  state = OBJ_DEAD;
}

obj_pose obj_projectile::pose(int turns) const {
  obj_pose pose(position);
  // turns 0 gives the bare position, 1 adds the yaw, and 2 adds the yaw and then the pitch about
  // x. The rocket uses 2 for drawing and collision. The rocket2 uses 1 for drawing and 0 for
  // collision.
  if (turns >= 1) pose.yaw(yaw);
  if (turns >= 2) pose.turn(pitch, 1, 0, 0);
  return pose;
}

void obj_projectile::draw_turned(int turns, bool visible) {
  if (!colModel || !model) return;
  const bool shown = visible && cam_in_front(position, model->bound_radius);
  // When the model is not shown, the pose gets a null model: the collision model is still placed,
  // but nothing is drawn.
  pose(turns).whole(shown ? model : nullptr).draw(colModel);
}
