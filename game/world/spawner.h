#pragma once
// The object spawner: one text line of the forms below becomes a factory call.
//   kdx_mark <model> <mass> <yaw> <x> <z>
//   kdx_raceorder <order> <finish> <x> <y> <z>
//   kdx_car <car> <yaw> <x> <y> <z>
//   decor|static <model> <yaw> <x> <y> <z>
//   plane <model> <yaw> <x> <z>
// Models are read from the models folder. Missing words count as 0.
class obj_world;

// The new object, not yet in the world list; null when the kind is unknown or
// the object could not be made (a warning is printed).
obj_world* world_addobj(const char* line);

// Prints the spawner's line forms.
void world_addobj_usage();
