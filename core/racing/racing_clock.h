#pragma once
// The time step of the racing objects.
#include <cstdint>

#include "core/world/obj_kit.h"

// The longest frame a step covers, in milliseconds.
constexpr uint32_t RACING_LONGEST_FRAME_MS = 100;

// Seconds since `last` by the engine clock (and `last` moved on to now), times
// the core's time scale. A long frame (a window dragged, a busy machine) counts
// as a tenth of a second at most: the race pauses for it rather than throw a
// car through walls and past checkpoints in one step.
inline float racing_time_step(uint32_t& last) { return obj_time_step_capped(last, RACING_LONGEST_FRAME_MS); }
