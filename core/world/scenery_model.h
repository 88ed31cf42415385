#pragma once
// Models of the scenery: found in the shared model table by name, loaded
// when absent, and turned into collision models.
#include "common/export.h"

class Model;
class obj_base;

// The named model from the table, loaded from the game path of the same name
// when the table does not have it yet; null when it cannot be loaded.
MOX_EXPORT Model* scenery_find_model(const char* name);

// buildCollision over every triangle of every mesh, in order: a new model in
// obj->colModel from the vertices' rest positions times `scale`, or, with
// `animated`, from their animated positions.
void scenery_build_colmodel(obj_base* obj, const Model* model, float scale, bool animated);

// The model's bound_radius, 0 without a model.
float scenery_model_radius(const Model* model);
