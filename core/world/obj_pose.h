#pragma once
// Describe, then draw: a posed model is one record (where the model stands,
// how it is turned, what is drawn) and one routine draws it the way every
// object's draw slot does: push_state, translate, each turn, the model,
// pop_state. A collision model placed with the pose stands where the model
// is drawn.
//
//   obj_pose(position).yaw(yaw).frames(model, frame, next_frame, fraction).draw(colModel);
#include "common/export.h"
#include "common/vector3.h"

class CollisionModel3D;
class Model;

struct MOX_EXPORT obj_pose {
  explicit obj_pose(Vector3 at_) : at(at_) {}

  // Adds a turn by `degrees` about the axis (x, y, z); at most three, drawn
  // in the order given.
  obj_pose& turn(float degrees, float x, float y, float z);
  obj_pose& yaw(float degrees) { return turn(degrees, 0, 1, 0); }
  // What is drawn: the model whole, or between two key frames. A null model
  // draws nothing (an object out of view is still placed).
  obj_pose& whole(Model* m);
  obj_pose& frames(Model* m, int a, int b, float t);
  // A second model drawn whole after the first (null: none).
  obj_pose& with(Model* m);

  // The world matrix of the pose (16 floats, row-major for row vectors), as
  // coll_placement builds it from the same calls.
  void world_matrix(float out[16]) const;
  // Gives the collision model the pose's matrix; nothing for null.
  void place(CollisionModel3D* model) const;
  // Draws through the core engine and places `model` (when given); nothing
  // at all while there is no engine.
  void draw(CollisionModel3D* model = nullptr) const;

  Vector3 at;
  float turns[3][4] = {};  // {degrees, axis x, y, z}
  int turn_count = 0;
  Model* shown = nullptr;
  bool keyframes = false;  // drawFrame(frame_a, frame_b, frame_t) rather than draw
  int frame_a = 0, frame_b = 0;
  float frame_t = 0;
  Model* extra = nullptr;
};
