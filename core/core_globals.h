#pragma once
// State the core library keeps in globals, shared by its source files.
#include <cstdint>

#include "common/output.h"
#include "common/vector3.h"
#include "core/core_mox2.h"
#include "core/free_camera.h"

struct mox23_engine;
struct qbx_packlist;

// Where every core message goes; a procedure that prints nothing until the
// game hands over its console print.
extern mox_output_proc core_output;

// The engine record, null until the engine is started.
extern mox23_engine* core_engine;

// Texture format for the material loader: 0 TGA, 1 DDS.
extern int core_texture_format;

// Factor of every world object's time step; only /timescale changes it.
extern float core_time_scale;

// World constants the game may change through the procedure table.
extern Vector3 core_gravity;
extern Vector3 core_jump;
extern int32_t core_kill_bonus;

// Server mode reads packs from base2\ and gives every material the server
// texture.
extern int32_t core_server_mode;
extern char core_server_texture[64];

// The camera every object and the renderer look through.
extern free_camera core_camera;

// The pack list, null until the packs are started.
extern qbx_packlist* core_pack_list;

// The engine's millisecond clock, 0 before the engine exists.
uint32_t core_clock_now();

// A message box with the core's caption, then the process ends with a
// non-zero status (common/exit_status.h).
[[noreturn]] void core_fatal(const char* text);
