#pragma once
// The world objects' way to the collision library: one place that makes,
// fills, moves, tests and frees `CollisionModel3D` models. Every call accepts
// a null model and then does nothing (a test then finds no contact).
#include "common/export.h"

class CollisionModel3D;

// An empty model, ready for triangles.
MOX_EXPORT CollisionModel3D* obj_colmodel_new();
// One triangle by its three corners (three floats each), in model space.
MOX_EXPORT void obj_colmodel_add_triangle(CollisionModel3D* model, const float* a, const float* b,
                               const float* c);
// Ready for tests; no triangle is added afterwards.
MOX_EXPORT void obj_colmodel_finalise(CollisionModel3D* model);
// 16 floats, row-major for row vectors (the render interface's convention).
MOX_EXPORT void obj_colmodel_set_transform(CollisionModel3D* model, const float* matrix);
// True when the two models, each with its last transform, have intersecting
// triangles.
MOX_EXPORT bool obj_colmodel_collides(CollisionModel3D* model, CollisionModel3D* other);
// Frees the model and clears the pointer.
MOX_EXPORT void obj_colmodel_destroy(CollisionModel3D*& model);
