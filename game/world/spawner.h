#pragma once
// The object spawner: one text line of the forms below becomes a factory call.
//   kdx_mark <model> <mass> <yaw> <x> <z>
//   kdx_raceorder <order> <finish> <x> <y> <z>
//   kdx_car <car> <yaw> <x> <y> <z>
//   decor|static <model> <yaw> <x> <y> <z>
//   plane <model> <yaw> <x> <z>
// Models are read from the models folder. Missing words count as 0.
class obj_world;

// One line already split into words (a console command's, say): the kind and
// the words after it, each taken whole.
constexpr int kSpawnWordsMax = 32;
// The words after the kind that a warning shows (as /addobj passes them).
constexpr int kSpawnShownWords = 7;
struct spawn_words {
  const char* kind = "";
  const char* word[kSpawnWordsMax] = {};
  int count = 0;  // words after the kind; a word beyond them reads as ""
  const char* at(int i) const { return i >= 0 && i < count && word[i] ? word[i] : ""; }
};

// The new object, not yet in the world list; null when the kind is unknown or
// the object could not be made (a warning is printed).
obj_world* world_spawn(const spawn_words& line);

// The same for a line of text, split into words first.
obj_world* world_addobj(const char* line);

// A car of that name (vehicles\<car>.kdx) facing yaw at (x, y, z), taking the
// course's first checkpoint as its start; null, with a warning, when it could
// not be made.
obj_world* world_spawn_car(const char* car, float yaw, float x, float y, float z);

// Prints the spawner's line forms.
void world_addobj_usage();
