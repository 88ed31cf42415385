#include "core/combat/obj_networkplayer.h"

#include <cmath>

#include "common/text_utils.h"
#include "core/world/obj_values.h"
#include "core/combat/ground_gathering.h"
#include "core/combat/object_assets.h"
#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/free_camera.h"
#include "core/world/coll_slide.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_shared.h"
#include "core/world/world_draw.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"

namespace {

constexpr float kDegrees = 57.29578f;
constexpr int kWalkFirst = 0, kWalkLast = 8;
constexpr int kDeathFirst = 25, kDeathLast = 29;
constexpr float kMaxSlope = 60.0f;
constexpr float kFlySpeed = 25.0f;

}  // namespace

obj_networkplayer::obj_networkplayer(const char* file, const char* player_name, float health_,
                                     int team_, float x, float y, float z, Vector3)
    : obj_world(Vector3(x, y, z)) {
  char path[255];
  asset_data_path(path, "playerchars", file);
  char colmodel[255] = {}, model_team1[255] = {}, model_team2[255] = {};
  core_packfile data;
  data.open(path);
  while (data.hasMore()) {
    const parsed_line line = data.readRecord();
    const char* value = line.arg[0];
    if (str_equal_nocase(line.name, "colmodel"))
      str_copy_pad(value, colmodel, sizeof colmodel);
    else if (str_equal_nocase(line.name, "model_hun"))
      str_copy_pad(value, model_team1, sizeof model_team1);
    else if (str_equal_nocase(line.name, "model_ussr"))
      str_copy_pad(value, model_team2, sizeof model_team2);
    else if (str_equal_nocase(line.name, "speed_walk"))
      walkSpeed = obj_file_real(path, line, 0, walkSpeed);
    else if (str_equal_nocase(line.name, "speed_run"))
      runSpeed = obj_file_real(path, line, 0, runSpeed);
    else if (str_equal_nocase(line.name, "head"))
      head.y = obj_file_real(path, line, 0, head.y);
    else if (str_equal_nocase(line.name, "headfire"))
      headFire.y = obj_file_real(path, line, 0, headFire.y);
  }
  data.close();
  // Only the two teams have models: any other team gets none.
  if (team_ == 1 || team_ == 2) model = asset_model(team_ == 1 ? model_team1 : model_team2);
  collisionSource = asset_model(colmodel);
  buildCollision();
  str_copy_pad(player_name, playerName, sizeof playerName);
  asset_model_prepare(model);
  asset_model_animate(model, 0, 1, 0);
  animFirst = 0;
  animLast = asset_model_frames(model) - 1;
  setAnimation(kWalkFirst, kWalkLast);
  health = obj_accepts(this, ATTR_HEALTH, health_) ? health_ : 0.0f;
  currentSpeed = walkSpeed;
  direction = Vector3(0, 0, 1);
  lastTime = asset_now();
  team = team_;
  placeCollision();
}

void obj_networkplayer::kill() {
  model = collisionSource = nullptr;
  obj_colmodel_destroy(colModel);
  view = nullptr;
  state = OBJ_DEAD;
}

void obj_networkplayer::damage(float amount) {
  if (state == OBJ_DEAD) return;  // the dead do not rise as dying
  if (!obj_accepts_damage(this, amount)) return;
  if (health > 0.0f) health -= amount;
  if (health <= 0.0f) {
    state = OBJ_DYING;
    setAnimation(kDeathFirst, kDeathLast);
  }
}

void obj_networkplayer::draw() {
  mox23_render* render = asset_render();
  if (!render) return;
  render->push_state();
  render->translate(position.x, position.y, position.z);
  render->rotate(viewYaw, 0, 1, 0);
  if (visible == 1 && model && cam_in_front(position, asset_model_radius(model)))
    asset_model_draw_frame(model, frame, nextFrame, frameFraction);
  obj_place_colmodel_yaw(colModel, position, viewYaw);
  render->pop_state();
}

void obj_networkplayer::buildCollision() { obj_build_colmodel(this, collisionSource); }

void obj_networkplayer::placeCollision() { obj_place_colmodel_yaw(colModel, position, viewYaw); }

void obj_networkplayer::update() {
  timeStep = static_cast<float>(asset_now() - lastTime) * 0.001f;
  lastTime = asset_now();
  if (view) position = view->position;

  const float f = frame + frameFraction + asset_model_fps(model) * timeStep * core_time_scale;
  frame = static_cast<int>(f);
  nextFrame = frame + 1;
  frameFraction = f - frame;
  if (nextFrame > animLast || frame < animFirst) {
    frame = animFirst;
    nextFrame = animFirst + 1;
  }

  if (!remote) {
    if (fly == 0) {
      const float g = groundOffset;
      const Vector3 lift(0, g, 0);
      if (!onGround) {
        fallVelocity += core_gravity * (timeStep * core_time_scale);
        fallStep = fallVelocity;
      } else {
        fallStep = fallVelocity = Vector3();
      }
      position = coll_sphere_slide(contacts, position + walkDisplacement + fallStep + lift,
                                   position + lift, g) -
                 lift;
      walkDisplacement = Vector3();
      const int i = coll_ground_probe(contacts, position + lift, g + 0.1f, kMaxSlope, g * 0.01f);
      if (i == -1) {
        onGround = 0;
      } else {
        position += contacts[i].velocity * timeStep;
        onGround = 1;
      }
    } else {
      onGround = 0;
      position += (walkDisplacement + fallVelocity) * kFlySpeed;
      walkDisplacement = fallVelocity = Vector3();
    }
  }
  contacts.clear();
  if (view) {
    view->position = position;
    viewYaw = std::atan2(view->direction.x, view->direction.z) * kDegrees;
  }
}

void obj_networkplayer::setView(void* camera) {
  view = static_cast<free_camera*>(camera);
  if (!view) return;
  view->camera_set_offset(head.x, head.y, head.z);
  view->spare = headFire;  // the camera's fire offset
}

void obj_networkplayer::walk(const Vector3& axis, float x, bool flatten) {
  if (health <= 0.0f || !view) return;
  if (fly == 0) {
    Vector3 a = axis;
    if (flatten) {
      a.y = 0;
      a.normalize();
    }
    walkDisplacement += a * (x * currentSpeed * core_time_scale * timeStep);
  } else if (fly == 1) {
    walkDisplacement += axis * (x * timeStep);
  }
}

void obj_networkplayer::move(float x) {
  if (view) walk(view->direction, x, true);
}

void obj_networkplayer::turn(float x) {
  if (view) walk(view->side, x, false);
}

void obj_networkplayer::command(int code) {
  if (code != CMD_JUMP) return;
  if (fly) {
    fallVelocity = Vector3(0, timeStep, 0);
  } else if (onGround) {
    onGround = 0;
    fallVelocity = core_jump;
  }
}

void obj_networkplayer::collide(obj_world* other) {
  if (other == this) return;
  ground_gathering ground(contacts, position, fallStep + walkDisplacement, groundOffset, model != nullptr);
  const int type = other->getType();
  if (type == OBJ_VEHICLE || type == OBJ_NETWORKPLAYER)
    ground.from_living(other);
  else
    ground.from_object(other);
}

const char* obj_networkplayer::getString(int id) {
  if (id == ATTR_NAME) return playerName;
  if (id == ATTR_KILLER_NAME) return killerName;
  return nullptr;
}

int obj_networkplayer::getInt(int id) {
  switch (id) {
    case ATTR_REMOTE: return remote;
    case ATTR_FLAGS2: return flags;
    case ATTR_SCORE: return score;
    case ATTR_VISIBLE: return visible;
    case ATTR_TEAM: return team;
    case ATTR_ONGROUND: return onGround;
    case ATTR_FLY: return fly;
    default: return 0;
  }
}

float obj_networkplayer::getFloat(int id) {
  switch (id) {
    case ATTR_HEALTH: return health;
    case ATTR_SPEED: return currentSpeed;
    case ATTR_HEALTH_MAX: return healthMax;
    case ATTR_RADIUS: return asset_model_radius(model);
    case ATTR_YAW:  // what turns its model for those standing on it
    case ATTR_YAW2: return viewYaw;
    case ATTR_GROUND_OFFSET: return groundOffset;
    default: return 0.0f;
  }
}

void obj_networkplayer::setString(int id, const char* text) {
  if (id == ATTR_KILLER_NAME) str_copy_pad(text, killerName, sizeof killerName);
}

// Peers set these: every value is held within the range of the field.
void obj_networkplayer::setInt(int id, intptr_t value) {
  const int v = obj_int(value);
  switch (id) {
    case ATTR_REMOTE: remote = v; break;
    case ATTR_FLAGS2: flags = v; break;
    case ATTR_SCORE: score = v; break;
    case ATTR_VISIBLE: visible = v; break;
    case ATTR_TEAM: team = v; break;
    case ATTR_FLY: fly = static_cast<uint8_t>(value); break;  // the low 8 bits
    case ATTR_SCORE_ADD: score = obj_add_saturated(score, value); break;
    default: break;
  }
}

void obj_networkplayer::setFloat(int id, float value) {
  if (!obj_accepts(this, id, value)) return;
  switch (id) {
    case ATTR_HEALTH: health = value; break;
    case ATTR_SPEED: currentSpeed = value; break;
    case ATTR_HEALTH_MAX: healthMax = value; break;
    case ATTR_YAW2: viewYaw = value; break;
    case ATTR_GROUND_OFFSET: groundOffset = value; break;
    default: break;
  }
}
