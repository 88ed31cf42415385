#pragma once
// The recording engine lives with the engine's test support; the model
// library's benchmark and fuzzer still include it from here.
#include "engine/tests/support/fake_engine.h"
