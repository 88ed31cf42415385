#pragma once
// State the core library keeps in globals, shared by its source files.
#include "common/output.h"

struct mox23_engine;

// Where every core message goes; a procedure that prints nothing until the
// game hands over its console print.
extern mox_output_proc core_output;

// The engine record, null until the engine is started.
extern mox23_engine* core_engine;

// Texture format for the material loader: 0 TGA, 1 DDS.
extern int core_texture_format;
