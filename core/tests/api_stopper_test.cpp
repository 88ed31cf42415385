#include <gtest/gtest.h>

#include "core/core_stopper.h"

namespace {

TEST(Stopper, CountsDownInPlainAndScaledModes) {
  stopper_slot s;
  stopper_wind(s, 3000, 0, 100);
  stopper_advance(s, 1100, 1.0f);
  EXPECT_EQ(s.value, 2000);
  stopper_advance(s, 3600, 1.0f);
  EXPECT_EQ(s.value, 0);  // never below 0

  stopper_wind(s, 3000, 1, 0);
  stopper_advance(s, 1000, 0.5f);
  EXPECT_EQ(s.value, 2500);
  stopper_advance(s, 2000, 0.0f);
  EXPECT_EQ(s.value, 2500);
}

TEST(Stopper, ScaledStopperAdvancedEveryMillisecondStillRunsDown) {
  // 0.3 of a millisecond per call would be lost to truncation each time;
  // the carried fraction makes 1000 calls take 300 ms off.
  stopper_slot s;
  stopper_wind(s, 1000, 1, 0);
  for (uint32_t t = 1; t <= 1000; t++) stopper_advance(s, t, 0.3f);
  EXPECT_NEAR(s.value, 700, 1);
}

TEST(Stopper, ZeroOrNegativeValuesStandStill) {
  for (int value : {0, -5}) {
    stopper_slot s;
    stopper_wind(s, value, 0, 10);
    stopper_advance(s, 5000, 1.0f);
    EXPECT_EQ(s.value, value);
    EXPECT_EQ(s.last, 10u);  // the last reading is not renewed either
  }
}

TEST(Stopper, KeepsCountingAcrossTheClockWrap) {
  stopper_slot s;
  stopper_wind(s, 3000, 0, 0xFFFFFC00u);  // 1024 ms before the wrap
  stopper_advance(s, 976, 1.0f);          // 2000 ms later
  EXPECT_EQ(s.value, 1000);
}

TEST(Blinker, FlipsOncePerPeriodAndDropsTheOvershoot) {
  blinker_state b;  // counter 0 at load
  blinker_set(b, 200, 1000);
  blinker_advance(b, 1000);  // nothing gathered yet: counter 0 is not below 0
  EXPECT_EQ(b.flag, 0);
  blinker_advance(b, 1001);
  EXPECT_EQ(b.flag, 1);
  EXPECT_EQ(b.counter, 200);
  blinker_advance(b, 1201);  // exactly 200: not yet
  EXPECT_EQ(b.flag, 1);
  blinker_advance(b, 1350);  // 349 gathered: flips, overshoot dropped
  EXPECT_EQ(b.flag, 0);
  blinker_advance(b, 1500);
  EXPECT_EQ(b.flag, 0);
  blinker_advance(b, 1551);
  EXPECT_EQ(b.flag, 1);
}

TEST(Blinker, RunsAcrossTheClockWrap) {
  blinker_state b;
  blinker_set(b, 100, 0xFFFFFFF0u);
  blinker_advance(b, 0xFFFFFFF1u);
  EXPECT_EQ(b.flag, 1);
  blinker_advance(b, 0x50u);  // 0x5F ms later, past the wrap
  EXPECT_EQ(b.flag, 1);
  blinker_advance(b, 0x60u);  // 111 ms since the flip
  EXPECT_EQ(b.flag, 0);
}

}  // namespace
