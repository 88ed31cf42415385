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
