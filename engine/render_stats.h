#pragma once
// Frame statistics of the render interface, shared by every back-end. The
// clock is the engine's input interface (milliseconds).
#include "engine/mox23.h"

void stats_reset(mox23_render& r);
// After a frame is shown: counts it, latches the frame rate once a second has
// passed and turns the vertex counter into the frame's polygon count.
void stats_after_present(mox23_render& r);
// Frames per second since reset_stats; 0 while no time has passed.
float stats_average_fps(mox23_render& r);

// The render interface's statistics, field of view and reserved operation,
// alike in every back-end; each back-end's render class derives from this
// and calls stats_after_present when it shows a frame.
class stats_render : public mox23_render {
 public:
  float get_fov() override { return fov; }
  void reset_stats() override { stats_reset(*this); }
  float get_fps() override { return fps_latched; }
  uint64_t get_frame_count() override { return frame_count; }
  float get_average_fps() override { return stats_average_fps(*this); }
  int32_t get_polygon_count() override { return polygon_count; }
  int32_t reserved(int32_t, int32_t) override { return -1; }
};
