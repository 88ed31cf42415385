#pragma once
// What the scenery objects share: the engine's interfaces, the time step,
// materials by texture name, their key-and-values data files and the error a
// constructor throws when its data is missing.
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "common/export.h"
#include "common/parse_line.h"

class mox23_render;
class mox23_shader;
class mox23_texture;

// A scenery object that cannot be built: its data file, image or model is
// missing. The creating caller catches it and goes on without the object.
class MOX_EXPORT scenery_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Prints the reason (plain text, never a format) and throws scenery_error.
[[noreturn]] MOX_EXPORT void scenery_fail(const char* what, const char* path);

// The core's engine interfaces, null while there is no engine.
mox23_render* scenery_render();
mox23_shader* scenery_shader();
mox23_texture* scenery_texture();

// The scaled time step since `last` in seconds; `last` becomes now.
float scenery_time_step(uint32_t& last);

// The material id of a texture name; -1 for an empty name.
int scenery_material(const char* texture);

// Reads a data file through the core's file services and hands every line,
// split by parse_line, to `line`. False when the file is missing or empty.
bool scenery_read_file(const char* path, const std::function<void(const parsed_line&)>& line);

// The game path "<folder>\<name><extension>", or false when it does not fit
// a 255-byte field.
bool scenery_path(const char* folder, const char* name, const char* extension, char out[255]);

// 1 when the v texture coordinate is flipped: Direct3D 9 with TGA textures.
int scenery_flip_v();
