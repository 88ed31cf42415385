#include "core/combat/obj_projectile.h"

#include <cmath>

#include "common/random.h"
#include "core/combat/combat_shared.h"
#include "core/world/obj_values.h"
#include "core/combat/obj_fragment.h"
#include "core/combat/obj_killingsphere.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_shared.h"
#include "core/world/obj_sound.h"
#include "core/world/world_draw.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"

namespace {

constexpr float kRadToDeg = 180.0f / 3.1415927f;

bool is_victim(int type, bool fragments_too) {
  switch (type) {
    case OBJ_NPC:
    case OBJ_VEHICLE:
    case OBJ_BRICK:
    case OBJ_HEADQUARTER:
    case OBJ_GATE:
    case OBJ_PLANE:
    case OBJ_HOUSE:
    case OBJ_DECOR:
    case OBJ_SHIP:
      return true;
    case OBJ_FRAGMENT:
      return fragments_too;
    default:
      return false;
  }
}

}  // namespace

obj_projectile::obj_projectile(const char* model_name, obj_world* owner_, float damage,
                               float speed_, Vector3 position_)
    : obj_world(position_), hit_damage(damage > 0.0f ? damage : 1.0f), speed(speed_) {
  owner = owner_;
  model = combat_fetch_model(model_name);
  obj_projectile::buildCollision();
}

void obj_projectile::buildCollision() {
  obj_colmodel_destroy(colModel);
  obj_build_colmodel(this, model);
}

float obj_projectile::getFloat(int id) {
  switch (id) {
    case ATTR_SPEED:
      return speed;
    case ATTR_DAMAGE:
      return hit_damage;
    case ATTR_RADIUS:
      return model ? model->bound_radius : 0.0f;
    default:
      return 0.0f;
  }
}

void obj_projectile::setFloat(int id, float value) {
  if (id == ATTR_SPEED && obj_accepts(this, id, value)) speed = value;
}

void obj_projectile::aim_along(Vector3 dir) {
  yaw = std::atan2(dir.x, dir.z) * kRadToDeg;
  pitch = -std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z)) * kRadToDeg;
}

void obj_projectile::hit_on_contact(obj_world* other, bool fragments_too) {
  if (!other || other == this) return;
  const int type = other->getType();
  if (type == OBJ_NETWORKPLAYER) {
    if (other->state == OBJ_DEAD || other->getInt(ATTR_REMOTE) != 0) return;
    if (!colModel || !other->colModel) return;
    if (!obj_colmodel_collides(colModel, other->colModel)) return;
    combat_credit_hit(owner, other);
  } else {
    if (!is_victim(type, fragments_too)) return;
    if (other->state == OBJ_DEAD || !colModel || !other->colModel) return;
    if (!obj_colmodel_collides(colModel, other->colModel)) return;
  }
  other->damage(hit_damage);
  kill();
}

void obj_projectile::release() {
  if (state != OBJ_ALIVE) return;
  hit_damage = 0.0f;
  model = nullptr;
  obj_colmodel_destroy(colModel);
  speed = 0.0f;
  owner = nullptr;
  state = OBJ_DEAD;
}

void obj_projectile::explode() {
  if (state == OBJ_DEAD) return;
  append(new obj_snd_explosion("sounds\\rocket_explose.wav", position));
  const int count = mox_rand() % 5 + 6;
  for (int i = 0; i < count; ++i)
    append(new obj_fragment("models\\fragment.ms3d", owner, hit_damage / (count / 3.0f), 5.5f,
                            position));
  append(new obj_killingsphere(owner, hit_damage * 2.5f, 7.0f, 0.5f, position));
  hit_damage = 0.0f;
  model = nullptr;
  obj_colmodel_destroy(colModel);
  speed = 0.0f;
  state = OBJ_DEAD;
  owner = nullptr;
}

void obj_projectile::draw_turned(int turns, bool visible) {
  mox23_render* render = combat_render();
  if (!colModel || !model || !render) return;
  const float drawn_yaw = turns >= 1 ? yaw : 0.0f;
  const float drawn_pitch = turns >= 2 ? pitch : 0.0f;
  render->push_state();
  render->translate(position.x, position.y, position.z);
  if (turns >= 1) render->rotate(drawn_yaw, 0, 1, 0);
  if (turns >= 2) render->rotate(drawn_pitch, 1, 0, 0);
  if (visible && cam_in_front(position, model->bound_radius)) model->draw();
  combat_place(colModel, position, drawn_yaw, drawn_pitch);
  render->pop_state();
}
