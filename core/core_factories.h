#pragma once
// The object factories of the procedure table. Each returns a new object
// (null when memory runs out); a constructor's failure passes on to the
// caller, which catches it. Whoever links the object into the world list owns
// it from then on.
#include "common/export.h"
#include "common/vector3.h"

class obj_world;

MOX_EXPORT obj_world* new_root();
MOX_EXPORT obj_world* new_snd(const char* sound);
MOX_EXPORT obj_world* new_sndloop(const char* sound);
MOX_EXPORT obj_world* new_snd3d(const char* sound, Vector3 position);
MOX_EXPORT obj_world* new_sndloop3d(const char* sound, Vector3 position);
