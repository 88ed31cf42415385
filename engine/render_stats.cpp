/*
 * Keeps the frame counters behind the render statistics, timed by the engine input's millisecond
 * clock. stats_reset zeroes them and marks the start, stats_after_present runs once per shown
 * frame, and stats_average_fps divides the frames by the seconds since that start.
 */
#include "engine/render_stats.h"

namespace {
uint32_t clock_ms(mox23_render& r) { return r.engine->input->get_time(); }
}  // namespace

void stats_reset(mox23_render& r) {
  const uint32_t now = clock_ms(r);
  r.fps_latched = 0;
  r.frames_this_second = 0;
  r.last_latch = static_cast<float>(now * 0.001);
  r.frame_count = 0;
  r.start_time = static_cast<int32_t>(now);
  r.polygon_count = 0;
  r.vertex_counter = 0;
}

void stats_after_present(mox23_render& r) {
  r.frame_count += 1;
  r.frames_this_second += 1.0f;
  const float now = static_cast<float>(clock_ms(r) * 0.001);
  if (now - r.last_latch > 1.0f) {
    r.last_latch = static_cast<float>(clock_ms(r) * 0.001);
    r.fps_latched = r.frames_this_second;
    r.frames_this_second = 0;
  }
  // Three vertices make a polygon, so 300 vertices counted this frame give 100, and the counter
  // restarts for the next frame.
  r.polygon_count = r.vertex_counter / 3;
  r.vertex_counter = 0;
}

float stats_average_fps(mox23_render& r) {
  const uint32_t elapsed = clock_ms(r) - static_cast<uint32_t>(r.start_time);
  if (elapsed == 0) return 0.0f;
  return static_cast<float>(static_cast<double>(r.frame_count) / (elapsed / 1000.0));
}
