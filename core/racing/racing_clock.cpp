/*
 * Turns the engine clock's milliseconds since the last call into a step in seconds, scaled by the
 * time scale and capped at the longest frame.
 */
#include "core/racing/racing_clock.h"

#include <cmath>

#include "core/core_globals.h"

float racing_time_step(uint32_t& last) {
  const uint32_t now = core_clock_now();
  uint32_t elapsed = now - last;  // unsigned: the clock may wrap
  // For example, 250 ms elapsed is cut to 100 ms, which gives 0.1 s at scale 1.
  if (elapsed > RACING_LONGEST_FRAME_MS) elapsed = RACING_LONGEST_FRAME_MS;
  last = now;
  const float step = static_cast<float>(elapsed) / 1000.0f * core_time_scale;
  return std::isfinite(step) && step > 0 ? step : 0.0f;
}
