#include "core/core_globals.h"

namespace {
int core_silent(const char*, ...) { return 0; }
}  // namespace

mox_output_proc core_output = core_silent;
mox23_engine* core_engine = nullptr;
int core_texture_format = 0;
