#pragma once
// Slot bodies that several world-object classes share.
#include "common/export.h"
#include "common/vector3.h"
#include "core/world/obj_world.h"

class Model;

// buildCollision for a class whose collision shape is its model at rest: a
// new model in obj->colModel with every triangle of every mesh, in order,
// taken from the vertices' rest positions. Without a model it stays empty.
MOX_EXPORT void obj_build_colmodel(obj_base* obj, const Model* model);

// The matrix that places a collision model: turned by yaw degrees about +y,
// then moved to position (row-major, row vectors). Computed here rather than
// read back from the renderer, so it is the world matrix on every back-end.
MOX_EXPORT void obj_placement_matrix(Vector3 position, float yaw, float out[16]);

// placeCollision bodies: move the model to the position, and turn it by the
// object's heading.
MOX_EXPORT void obj_place_colmodel(CollisionModel3D* model, Vector3 position);
MOX_EXPORT void obj_place_colmodel_yaw(CollisionModel3D* model, Vector3 position, float yaw);

// setFloat body of the classes whose only float attribute is ATTR_YAW.
MOX_EXPORT void obj_set_yaw_attr(float& yaw, int id, float value);
