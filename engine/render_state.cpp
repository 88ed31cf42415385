/*
 * Keeps the transform stack's current state, rebuilding its rotation and translation matrices
 * after each change so that world only multiplies the two.
 */
#include "engine/render_state.h"

#include "engine/matrix_math.h"

namespace {

void rebuild_rotation(render_state& s) {
  // The y angle is passed as yaw, the x angle as pitch and the z angle as roll, each converted
  // from degrees.
  s.rotation = matrix_rotation_yaw_pitch_roll(s.render_angles[1] * kDegToRad,
                                              s.render_angles[0] * kDegToRad,
                                              s.render_angles[2] * kDegToRad);
}

void rebuild_translation(render_state& s) {
  s.translation = matrix_translation(s.render_position.x, s.render_position.y, s.render_position.z);
}

}  // namespace

void transform_stack::init() {
  depth = 0;
  initial = render_state{};
  rebuild_rotation(initial);
  rebuild_translation(initial);
  current = initial;
}

void transform_stack::push() {
  // A push at depth 16 saves nothing and leaves the depth unchanged.
  if (depth >= MOX23_STATE_STACK_DEPTH) return;
  stack[depth++] = current;
}

void transform_stack::pop() {
  if (depth <= 0) return;
  current = stack[--depth];
}

void transform_stack::reset(bool keep_depth) {
  current = initial;
  if (!keep_depth) depth = 0;
}

void transform_stack::rotate(float angle, float x, float y, float z) {
  // Each axis accumulates angle times its component: rotate(90, 0, 1, 0) adds 90 to the y angle
  // only.
  current.render_angles[0] += angle * x;
  current.render_angles[1] += angle * y;
  current.render_angles[2] += angle * z;
  rebuild_rotation(current);
}

void transform_stack::translate(float x, float y, float z) {
  current.render_position += Vector3(x, y, z);
  rebuild_translation(current);
}

mox23_matrix transform_stack::world() const {
  // Row vectors take the rotation first, then the translation.
  return matrix_multiply(current.rotation, current.translation);
}
