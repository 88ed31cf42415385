#pragma once
// Helpers the combat objects share: models by name, the frame's time step,
// collision placement, data-file reading and the kill bonus.
#include <cstdint>
#include <functional>

#include "common/parse_line.h"
#include "common/vector3.h"

class CollisionModel3D;
class Model;
class obj_world;

// The model of that name from the model table, loaded from the resolved file
// when the table has none; null when no file provides it (the model library
// says so).
Model* combat_fetch_model(const char* name);

// Seconds since last_tick times the core's time scale; last_tick becomes now.
float combat_time_step(uint32_t& last_tick);

// Places the collision model: turned by roll about z, pitch about x and yaw
// about y (degrees), then moved to position.
void combat_place(CollisionModel3D* model, Vector3 position, float yaw, float pitch = 0.0f,
                  float roll = 0.0f);

// The sound to make for a name from a data file: a file that leaves the
// name out gets the sheet's stand-in "null.wav", as a missing file does.
const char* combat_sound_name(const char* name);

// Hands every line of a data file to `line`, split by parse_line. False when
// the file is missing or empty (a message says which).
bool combat_read_data_file(const char* path, const std::function<void(const parsed_line&)>& line);

// A credited hit on a live network player: the owner's score grows by the
// kill bonus and the victim learns the owner's name as its killer's. Nothing
// without an owner, when the victim is dead, or when the owner is the victim.
void combat_credit_hit(obj_world* owner, obj_world* victim);

class mox23_render;

// The core engine's render interface; null before the engine exists.
mox23_render* combat_render();
