#pragma once
// The input interface, the same in every back-end: the tick-count clock and
// the mouse cursor, optionally in the 1024 x 768 virtual screen.
#include "engine/mox23.h"

class input_impl : public mox23_input {
 public:
  uint32_t get_time() override;
  int32_t get_elapsed() override;
  int32_t* get_cursor(int32_t* pos, uint8_t flag) override;
  int32_t set_cursor(int32_t x, int32_t y) override;
  int32_t reserved(int32_t, int32_t) override { return -1; }
};

// Pixels to virtual-screen units (truncated); a missing scale keeps pixels.
int32_t pixels_to_virtual(int32_t pixels, float scale);
