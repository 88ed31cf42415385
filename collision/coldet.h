#pragma once
// Triangle-mesh collision models: the core builds one per world object from its
// model's triangles, moves it with the object's world matrix and asks whether
// two models touch.
//
// Matrices are 16 floats, row-major, row vectors (a point p is moved as p x M),
// exactly as the render interface's get_model_matrix gives them: rotation in
// the upper 3 x 3, translation in elements 12, 13 and 14.
#include "common/export.h"

class CollisionModel3D {
 public:
  // Frees the model; the caller forgets its pointer afterwards. The callers
  // pass 1 (the level mesh and the network player 3); any value frees it.
  virtual void destroy(int flags) = 0;

  // Tells the model how many triangles will follow so it can make room for
  // them at once. Only a hint: any number may still be added.
  virtual void reserve_triangles(int count) = 0;

  // Adds one triangle; each corner is three floats (x, y, z) in model space.
  // Triangles come in any number and order. Triangles without area and
  // triangles with a non-finite coordinate have no surface to touch and are
  // left out. Ignored once the model is finalised.
  virtual void add_triangle(const float* a, const float* b, const float* c) = 0;

  // add_triangle with the nine coordinates given one by one.
  virtual void add_triangle_coords(float ax, float ay, float az, float bx, float by, float bz,
                                   float cx, float cy, float cz) = 0;

  // Builds the bounding hierarchy; the model is ready for tests afterwards.
  // A second call does nothing.
  virtual void finalise() = 0;

  // Places the model in the world with a rigid matrix (rotation and
  // translation only) in the convention above. A new model sits at the origin.
  virtual void set_transform(const float* matrix) = 0;

  // True (1) when a triangle of this model, placed by its last transform,
  // intersects a triangle of other, placed by its own; faces that only touch
  // count. False for a null other, an empty model or one not yet finalised.
  // The callers pass -1, 0 and null for the last three arguments: every test
  // is exact, takes as long as it needs and uses the models' own transforms.
  virtual bool collides_with(CollisionModel3D* other, int accuracy_depth = -1,
                             int max_time_ms = 0, const float* other_transform = nullptr) = 0;

 protected:
  ~CollisionModel3D() = default;  // models are freed through destroy
};

// A new empty model at the origin, or null when there is no memory for one.
// Every model can be moved; the flag is kept for the callers, who pass false.
extern "C" MOX_EXPORT CollisionModel3D* newCollisionModel3D(bool static_model);
