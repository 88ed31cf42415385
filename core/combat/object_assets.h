#pragma once
// What the combat and strategy objects share for loading: models from the
// model table, key-and-values data files opened from disk, the collision
// shape of an animated pose, and the arrows squads and buildings shoot.
#include <cstdint>
#include <functional>

#include "common/export.h"
#include "common/parse_line.h"
#include "common/vector3.h"

class Model;
class mox23_render;
class obj_base;
class obj_world;

// The model of that name from the model table, loaded when the table lacks
// it. A model that cannot be loaded is reported and gives null; the objects
// then draw nothing and answer 0.0 for their radius.
Model* asset_model(const char* name);

// Reads the game file `path` line by line (opened "rb" after name
// resolution), handing each parsed line to `on_line`. A file that cannot be
// opened is reported and throws std::runtime_error, which fails the
// construction of the object reading it.
void asset_read_data(const char* path, const std::function<void(const parsed_line&)>& on_line);

// Fills the fixed field with the path "<folder>\<name>", cut to fit.
void asset_data_path(char (&out)[255], const char* folder, const char* name);

// buildCollision over the model's animated vertex positions (its current
// pose) rather than its rest positions. Without a model the shape is empty.
void asset_build_colmodel_animated(obj_base* obj, const Model* model);

// A model's figures, 0 without one: key frames per second, frame count,
// bounding radius and the top of its box (max.y).
float asset_model_fps(const Model* model);
int asset_model_frames(const Model* model);
float asset_model_radius(const Model* model);
float asset_model_top(const Model* model);

// The model's operations; each does nothing without a model.
void asset_model_prepare(Model* model);
void asset_model_animate(Model* model, float time, int next_key, int interpolate);
void asset_model_draw(Model* model);
void asset_model_draw_frame(Model* model, int key_a, int key_b, float t);

// Seconds since last_time by the engine clock, times the core's time scale
// when `scaled`; last_time moves on to now.
float asset_time_step(uint32_t& last_time, bool scaled = true);
// A time step as whole milliseconds, truncated toward zero.
inline int asset_step_ms(float step) { return static_cast<int>(step * 1000.0f); }
// The engine clock (0 before the engine exists).
uint32_t asset_now();
// The render interface of the core's engine, null before the engine exists.
mox23_render* asset_render();

// Makes an arrow ("models\arrow.ms3d", through the factory `new_arrow`) of
// the given owner from `start` along `aim` and links it at the tail of the
// owner's world list.
void asset_launch_arrow(obj_world* owner, float damage, int kind, float speed, Vector3 start,
                        Vector3 aim);
