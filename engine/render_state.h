#pragma once
// The transform state of the object being drawn, as the back-ends that build
// their own matrices keep it: accumulated Euler angles and position with a
// 16-deep save stack. The world matrix is always rotation x translation, so
// the order of rotate and translate calls does not matter.
#include <cstdint>

#include "common/vector3.h"
#include "engine/mox23.h"

struct render_state {
  float render_angles[3];  // degrees about x, y, z
  Vector3 render_position;
  mox23_matrix rotation;
  mox23_matrix translation;
};

class transform_stack {
 public:
  // Depth 0; the initial state is the identity and becomes the current one.
  void init();
  // Saves the current state; ignored at depth 16.
  void push();
  // Restores the last saved state; ignored at depth 0.
  void pop();
  // Current state = initial state; the depth goes to 0 unless kept.
  void reset(bool keep_depth = false);
  void rotate(float angle, float x, float y, float z);
  void translate(float x, float y, float z);
  // Rotation x translation of the current state.
  mox23_matrix world() const;

  int32_t depth = 0;
  render_state stack[MOX23_STATE_STACK_DEPTH] = {};
  render_state initial = {};
  render_state current = {};
};
