// A small library for the LoadLibraryA tests; TESTLIB_FACTOR tells the
// copies apart.
#include "common/export.h"

extern "C" MOX_EXPORT int testlib_answer(int x) { return x * TESTLIB_FACTOR + 1; }
