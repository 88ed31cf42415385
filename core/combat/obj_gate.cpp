/*
 * Animates a gate between the closed and open poses of its model and swaps between two collision
 * shapes. The constructor builds both shapes, from the last frame and then the first, and leaves
 * the closed one active. command picks the direction of motion. update advances frames at the
 * model's fps and switches colModel only when the animation reaches its end. placeCollision moves
 * both shapes together, and attributes are read and written through the field table.
 */
#include "core/combat/obj_gate.h"

#include "core/world/model_triangles.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_pose.h"
#include "core/world/world_draw.h"

namespace {

const obj_fields<obj_gate> kFields(
    {
        {.attr = ATTR_TEAM, .value = &obj_gate::team},
        {.attr = ATTR_CLOSED, .value = &obj_gate::closed},
        {.attr = ATTR_HEALTH, .value = &obj_gate::health, .settable = true},
        {.attr = ATTR_RADIUS, .value = obj_computed<obj_gate>{[](obj_gate& g) { return obj_model_radius(g.model); }}},
        {.attr = ATTR_YAW, .value = &obj_gate::yaw},
    },
    obj_setters::finite);

}  // namespace

obj_gate::obj_gate(const char* model_name, int team_, float yaw_, float health_, float x, float y,
                   float z)
    : obj_world(Vector3(x, y, z)) {
  model = obj_load_model(model_name);
  obj_model_prepare(model);
  yaw = yaw_;
  team = team_;
  health = obj_accepts(this, ATTR_HEALTH, health_) ? health_ : 0.0f;
  last_time = obj_now();
  animFirst = 0;
  animLast = obj_model_frames(model) - 1;
  // The two shapes: the last pose gives the open one, the first the closed.
  obj_model_animate(model, static_cast<float>(animLast), animLast, 0);
  buildCollision();
  // buildCollision replaces colModel, so each shape is taken from it right after it is built.
  open_shape = colModel;
  obj_model_animate(model, 0, 1, 0);
  buildCollision();
  closed_shape = colModel;
  placeCollision();
}

obj_gate::~obj_gate() {
  // The base releases the active shape.
  if (open_shape != colModel) obj_colmodel_destroy(open_shape);
  if (closed_shape != colModel) obj_colmodel_destroy(closed_shape);
}

// Frees both shapes and clears colModel, so the base has nothing left to release; later calls
// return early.
void obj_gate::kill() {
  if (state != OBJ_ALIVE) return;
  model = nullptr;
  obj_colmodel_destroy(open_shape);
  obj_colmodel_destroy(closed_shape);
  colModel = nullptr;
  state = OBJ_DEAD;
}

void obj_gate::damage(float amount) {
  if (obj_accepts_damage(this, amount)) obj_statue_damage(this, health, amount);
}

void obj_gate::command(int code) {
  // Other codes are ignored. Resetting last_time makes the first step count from the command, not
  // from the gate's last movement, because update takes no step while motion is 0.
  if (code == CMD_OPEN) {
    closed = 0;
    motion = 1;
    last_time = obj_now();
  } else if (code == CMD_CLOSE) {
    closed = 1;
    motion = -1;
    last_time = obj_now();
  }
}

void obj_gate::update() {
  if (motion == 0 || state == OBJ_DEAD) return;
  time_step = obj_time_step(last_time);
  obj_advance_frames(frame, next_frame, frame_fraction, obj_model_fps(model) * time_step * motion);
  // Opening ends once next_frame passes animLast, and closing once frame drops below 1. The frames
  // are then pinned to the end pose and the matching shape becomes active, so a moving gate keeps
  // blocking with the shape it started from.
  if (motion > 0 && next_frame > animLast) {
    colModel = open_shape;
    motion = 0;
    frame = next_frame = animLast;
    frame_fraction = 0;
    obj_model_animate(model, static_cast<float>(frame), next_frame, 0);
  } else if (motion < 0 && frame < 1) {
    colModel = closed_shape;
    motion = 0;
    frame = next_frame = 0;
    frame_fraction = 0;
    obj_model_animate(model, 0, 0, 0);
  }
}

void obj_gate::draw() {
  if (!colModel || !model || !cam_in_front(position, obj_model_radius(model))) return;
  obj_pose(position).yaw(yaw).frames(model, frame, next_frame, frame_fraction).draw(colModel);
}

void obj_gate::buildCollision() { obj_build_colmodel(this, model, model_pose::animated); }

// Both shapes stand where the gate stands, whichever is active.
void obj_gate::placeCollision() {
  const obj_pose pose = obj_pose(position).yaw(yaw);
  pose.place(open_shape);
  pose.place(closed_shape);
  pose.place(colModel);
}

int obj_gate::getInt(int id) { return kFields.get_int(*this, id); }
float obj_gate::getFloat(int id) { return kFields.get_float(*this, id); }
void obj_gate::setFloat(int id, float value) { kFields.set_float(*this, id, value); }
