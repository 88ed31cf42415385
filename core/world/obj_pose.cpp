/*
 * Builds and applies a pose. Each builder method fills fields and returns the pose so calls can be
 * chained. world_matrix gives the position and the turns to coll_placement in the same order that
 * draw gives them to the renderer. draw finishes by placing the collision model, so it ends up
 * where the model was drawn.
 */
#include "core/world/obj_pose.h"

#include "core/world/coll_placement.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_kit.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"

obj_pose& obj_pose::turn(float degrees, float x, float y, float z) {
  // A fourth or later turn is dropped without notice.
  if (turn_count < 3) {
    float* t = turns[turn_count++];
    t[0] = degrees, t[1] = x, t[2] = y, t[3] = z;
  }
  return *this;
}

obj_pose& obj_pose::whole(Model* m) {
  shown = m;
  keyframes = false;
  return *this;
}

obj_pose& obj_pose::frames(Model* m, int a, int b, float t) {
  shown = m;
  keyframes = true;
  frame_a = a, frame_b = b, frame_t = t;
  return *this;
}

obj_pose& obj_pose::with(Model* m) {
  extra = m;
  return *this;
}

void obj_pose::world_matrix(float out[16]) const {
  coll_placement placement;
  placement.translate(at);
  for (int i = 0; i < turn_count; ++i) placement.rotate(turns[i][0], turns[i][1], turns[i][2], turns[i][3]);
  placement.world_matrix(out);
}

void obj_pose::place(CollisionModel3D* model) const {
  if (!model) return;
  float matrix[16];
  world_matrix(matrix);
  obj_colmodel_set_transform(model, matrix);
}

void obj_pose::draw(CollisionModel3D* model) const {
  mox23_render* render = obj_render();
  if (!render) return;
  render->push_state();
  render->translate(at.x, at.y, at.z);
  for (int i = 0; i < turn_count; ++i) render->rotate(turns[i][0], turns[i][1], turns[i][2], turns[i][3]);
  if (shown) {
    if (keyframes)
      shown->drawFrame(frame_a, frame_b, frame_t);
    else
      shown->draw();
  }
  if (extra) extra->draw();
  render->pop_state();
  // Placement uses world_matrix rather than the renderer state, so it does not depend on the
  // pop_state that came before it. Without a render interface the early return skips placement
  // too.
  place(model);
}
