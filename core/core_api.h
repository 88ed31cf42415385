#pragma once
#include <cstdint>

#include "common/export.h"

// The core interface object and the core's message boxes.

// A message box with the caption "CORE v2.3" and an OK button, owned by the
// engine's window when there is one. Returns when it is closed.
void core_message_box(const char* text);

// Version checks of the libraries the core starts; a library that is too old
// ends the process through core_fatal with the minimum and the actual version.
MOX_EXPORT void core_check_engine_version(uint32_t version);
// Also prints the model library's version and model types; "ms3d" must be
// among them.
MOX_EXPORT void core_check_modellib(uint32_t version, const char* supported);
