#pragma once
// The library's exports, for code that links the console library directly
// (its own tests). The game binds them by name instead.
#include "common/export.h"
#include "console/console_mox2.h"

extern "C" {
MOX_EXPORT unsigned int _console_getVersion();
MOX_EXPORT int _console_init();
MOX_EXPORT int _console_addCmd(const con_command* entry);
MOX_EXPORT void _console_process(const char* line);
MOX_EXPORT void _console_setOutput(mox_output_proc print);
MOX_EXPORT void _console_setlists(preflist* numeric, preflist* strings);
}
