/*
 * Implements a foot soldier steered through an attached free camera. move, turn and command only
 * add to walk_displacement or set fall_velocity, and collide gathers nearby triangles into
 * contacts. update then copies the camera's position, animates, and applies gravity for a local
 * player; it slides the lifted sphere against the contacts and probes for ground. Finally it
 * clears contacts and writes the position and heading back through the camera. A remote player
 * skips the physics, and peers set its fields through the attribute table.
 */
#include "core/combat/obj_networkplayer.h"

#include <cmath>

#include "core/combat/ground_gathering.h"
#include "core/core_globals.h"
#include "core/free_camera.h"
#include "core/world/coll_slide.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_pose.h"
#include "core/world/world_draw.h"

namespace {

constexpr float kDegrees = 57.29578f;
constexpr int kWalkFirst = 0, kWalkLast = 8;
constexpr int kDeathFirst = 25, kDeathLast = 29;
constexpr float kMaxSlope = 60.0f;
constexpr float kFlySpeed = 25.0f;

// Only the two teams have models: a player of any other team reads none.
template <int Team>
void read_team_model(obj_networkplayer& p, const char*, const parsed_line& line) {
  if (p.team == Team) p.model = obj_load_model(line.arg[0]);
}

const obj_fields<obj_networkplayer> kFields(
    {
        {.key = "colmodel", .value = &obj_networkplayer::collision_source},
        {.key = "model_hun", .value = obj_reader<obj_networkplayer>{read_team_model<1>}},
        {.key = "model_ussr", .value = obj_reader<obj_networkplayer>{read_team_model<2>}},
        {.key = "speed_walk", .value = &obj_networkplayer::walk_speed},
        {.key = "speed_run", .value = &obj_networkplayer::run_speed},
        {.key = "head", .value = obj_height<obj_networkplayer>{&obj_networkplayer::head}},
        {.key = "headfire", .value = obj_height<obj_networkplayer>{&obj_networkplayer::head_fire}},
        {.attr = ATTR_NAME, .value = &obj_networkplayer::player_name},
        {.attr = ATTR_KILLER_NAME, .value = &obj_networkplayer::killer_name, .settable = true},
        // Peers set these: every value is held within the range of the field.
        {.attr = ATTR_REMOTE, .value = &obj_networkplayer::remote, .settable = true},
        {.attr = ATTR_FLAGS2, .value = &obj_networkplayer::flags, .settable = true},
        {.attr = ATTR_SCORE, .value = &obj_networkplayer::score, .settable = true},
        {.attr = ATTR_VISIBLE, .value = &obj_networkplayer::visible, .settable = true},
        {.attr = ATTR_TEAM, .value = &obj_networkplayer::team, .settable = true},
        {.attr = ATTR_ONGROUND, .value = &obj_networkplayer::on_ground},
        {.attr = ATTR_FLY, .value = &obj_networkplayer::fly, .settable = true},
        {.attr = ATTR_HEALTH, .value = &obj_networkplayer::health, .settable = true},
        {.attr = ATTR_SPEED, .value = &obj_networkplayer::current_speed, .settable = true},
        {.attr = ATTR_HEALTH_MAX, .value = &obj_networkplayer::health_max, .settable = true},
        {.attr = ATTR_RADIUS,
         .value = obj_computed<obj_networkplayer>{[](obj_networkplayer& p) { return obj_model_radius(p.model); }}},
        // What turns its model for those standing on it.
        {.attr = ATTR_YAW, .value = &obj_networkplayer::view_yaw},
        {.attr = ATTR_YAW2, .value = &obj_networkplayer::view_yaw, .settable = true},
        {.attr = ATTR_GROUND_OFFSET, .value = &obj_networkplayer::ground_offset, .settable = true},
    },
    obj_setters::finite);

}  // namespace

obj_networkplayer::obj_networkplayer(const char* file, const char* name, float health_, int team_,
                                     float x, float y, float z, Vector3)
    : obj_world(Vector3(x, y, z)) {
  team = team_;  // which team model the file's lines load
  // obj_missing::quiet lets a missing file pass, so model and collision_source can stay null.
  kFields.read(*this, "playerchars", file, "", "player file", obj_missing::quiet);
  buildCollision();
  str_copy_pad(name, player_name, sizeof player_name);
  obj_model_prepare(model);
  obj_model_animate(model, 0, 1, 0);
  animFirst = 0;
  animLast = obj_model_frames(model) - 1;
  setAnimation(kWalkFirst, kWalkLast);
  health = obj_accepts(this, ATTR_HEALTH, health_) ? health_ : 0.0f;
  current_speed = walk_speed;
  direction = Vector3(0, 0, 1);
  last_time = obj_now();
  placeCollision();
}

void obj_networkplayer::kill() {
  model = collision_source = nullptr;
  obj_colmodel_destroy(colModel);
  view = nullptr;
  state = OBJ_DEAD;
}

void obj_networkplayer::damage(float amount) {
  if (state == OBJ_DEAD) return;  // the dead do not rise as dying
  if (!obj_accepts_damage(this, amount)) return;
  // Health is reduced only while positive, so a dying player's health stays at its first
  // non-positive value, yet each further accepted hit restarts the death animation.
  if (health > 0.0f) health -= amount;
  if (health <= 0.0f) {
    state = OBJ_DYING;
    setAnimation(kDeathFirst, kDeathLast);
  }
}

// The collision model follows every frame, whether the model is drawn or not.
void obj_networkplayer::draw() {
  const bool shown = visible == 1 && model && cam_in_front(position, obj_model_radius(model));
  obj_pose(position).yaw(view_yaw).frames(shown ? model : nullptr, frame, next_frame, frame_fraction).draw(colModel);
}

void obj_networkplayer::buildCollision() { obj_build_colmodel(this, collision_source); }

void obj_networkplayer::placeCollision() { obj_pose(position).yaw(view_yaw).place(colModel); }

void obj_networkplayer::update() {
  // The step is in real seconds; walking, falling and animation scale it by core_time_scale
  // themselves.
  time_step = obj_time_step_real(last_time);
  if (view) position = view->position;

  obj_advance_frames(frame, next_frame, frame_fraction, obj_model_fps(model) * time_step * core_time_scale);
  obj_loop_frames(frame, next_frame, animFirst, animLast);

  // Only a local player runs physics; a remote player's position changes here only through its
  // camera.
  if (!remote) {
    if (fly == 0) {
      // The sphere is lifted by ground_offset so that it slides above the feet; the lift is
      // removed again after the slide.
      const float g = ground_offset;
      const Vector3 lift(0, g, 0);
      // While airborne, fall_velocity gathers gravity and is taken whole as this frame's fall
      // step; on the ground both are zeroed, so no fall carries over.
      if (!on_ground) {
        fall_velocity += core_gravity * (time_step * core_time_scale);
        fall_step = fall_velocity;
      } else {
        fall_step = fall_velocity = Vector3();
      }
      position = coll_sphere_slide(contacts, position + walk_displacement + fall_step + lift,
                                   position + lift, g) -
                 lift;
      walk_displacement = Vector3();
      // Looks for a ground contact within ground_offset + 0.1 (0.7 at the default 0.6) that
      // kMaxSlope allows. A contact that is found moves the player by its velocity times the step.
      const int i = coll_ground_probe(contacts, position + lift, g + 0.1f, kMaxSlope, g * 0.01f);
      if (i == -1) {
        on_ground = 0;
      } else {
        position += contacts[i].velocity * time_step;
        on_ground = 1;
      }
    } else {
      on_ground = 0;
      // Flight uses neither walk speed nor gravity: input and jump deltas are scaled by kFlySpeed
      // and used up in one frame.
      position += (walk_displacement + fall_velocity) * kFlySpeed;
      walk_displacement = fall_velocity = Vector3();
    }
  }
  contacts.clear();
  if (view) {
    view->position = position;
    // The camera's heading becomes the model's yaw, converted from radians to degrees.
    view_yaw = std::atan2(view->direction.x, view->direction.z) * kDegrees;
  }
}

void obj_networkplayer::setView(void* camera) {
  view = static_cast<free_camera*>(camera);
  if (!view) return;
  view->camera_set_offset(head.x, head.y, head.z);
  view->spare = head_fire;  // the camera's fire offset
}

void obj_networkplayer::walk(const Vector3& axis, float x, bool flatten) {
  // Dead or camera-less players ignore input. A fly value of 1 flies, and any other non-zero value
  // ignores input here.
  if (health <= 0.0f || !view) return;
  if (fly == 0) {
    Vector3 a = axis;
    // Dropping y and renormalising keeps the view's pitch from changing the walking speed.
    if (flatten) {
      a.y = 0;
      a.normalize();
    }
    // For example, x 1, speed 4, scale 1 and step 0.02 add 0.08 units; update applies the sum and
    // clears it.
    walk_displacement += a * (x * current_speed * core_time_scale * time_step);
  } else if (fly == 1) {
    walk_displacement += axis * (x * time_step);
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
  // In flight, a jump queues an upward delta of time_step that update scales by kFlySpeed. On
  // foot, a jump works only from the ground and sets fall_velocity to core_jump.
  if (fly) {
    fall_velocity = Vector3(0, time_step, 0);
  } else if (on_ground) {
    on_ground = 0;
    fall_velocity = core_jump;
  }
}

void obj_networkplayer::collide(obj_world* other) {
  if (other == this) return;
  // Gathers triangles around the sphere along this frame's planned motion. Vehicles and other
  // players go through from_living, and everything else through from_object.
  ground_gathering ground(contacts, position, fall_step + walk_displacement, ground_offset, model != nullptr);
  const int type = other->getType();
  if (type == OBJ_VEHICLE || type == OBJ_NETWORKPLAYER)
    ground.from_living(other);
  else
    ground.from_object(other);
}

const char* obj_networkplayer::getString(int id) { return kFields.get_string(*this, id); }
int obj_networkplayer::getInt(int id) { return kFields.get_int(*this, id); }
float obj_networkplayer::getFloat(int id) { return kFields.get_float(*this, id); }
void obj_networkplayer::setString(int id, const char* text) { kFields.set_string(*this, id, text); }
void obj_networkplayer::setFloat(int id, float value) { kFields.set_float(*this, id, value); }

void obj_networkplayer::setInt(int id, intptr_t value) {
  // ATTR_SCORE_ADD adds to the score through obj_add_saturated; every other id goes to the field
  // table.
  if (id == ATTR_SCORE_ADD)
    score = obj_add_saturated(score, value);
  else
    kFields.set_int(*this, id, value);
}
