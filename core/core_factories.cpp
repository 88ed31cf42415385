/*
 * Builds the root object and the four sound objects (one-shot or looping, flat or placed at a
 * position) with nothrow new, so a failed allocation returns null instead of throwing.
 */
#include "core/core_factories.h"

#include <new>

#include "core/world/obj_root.h"
#include "core/world/obj_sound.h"

obj_world* new_root() { return new (std::nothrow) obj_root(); }

obj_world* new_snd(const char* sound) { return new (std::nothrow) obj_snd_noloop(sound); }

obj_world* new_sndloop(const char* sound) { return new (std::nothrow) obj_snd_loop(sound); }

obj_world* new_snd3d(const char* sound, Vector3 position) {
  return new (std::nothrow) obj_snd_noloop3d(sound, position);
}

obj_world* new_sndloop3d(const char* sound, Vector3 position) {
  return new (std::nothrow) obj_snd_loop3d(sound, position);
}
