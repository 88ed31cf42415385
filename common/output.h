#pragma once
// The one printf-style output procedure every library prints through (the
// game's console print). Libraries store it and call it; its result is unused.
typedef int (*mox_output_proc)(const char* format, ...);
