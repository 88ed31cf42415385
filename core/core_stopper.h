#pragma once
// Stoppers (eight countdown timers in milliseconds) and the blinker (a flag
// that turns over every period). Both compare against the engine's millisecond
// clock each time they are advanced, so they stand still between calls. The
// arithmetic is unsigned, so a clock that wraps past 2^32 keeps counting.
#include <cstdint>

constexpr int STOPPER_COUNT = 8;

struct stopper_slot {
  uint32_t last = 0;
  int32_t mode = 0;   // 1: scaled by the time scale
  int32_t value = 0;  // milliseconds left
  float carry = 0;    // scaled milliseconds not yet taken off (mode 1)
};

struct blinker_state {
  uint32_t last = 0;
  int32_t period = 0;
  int32_t counter = 0;
  int32_t flag = 0;
};

inline void stopper_wind(stopper_slot& s, int32_t value, int32_t mode, uint32_t now) {
  s.last = now;
  s.value = value;
  s.mode = mode;
  s.carry = 0;
}

// Takes the time since the last advance off the value. In mode 1 the elapsed
// time is scaled; the fraction that does not make a whole millisecond is
// carried to the next call, so a stopper advanced every frame still runs down.
inline void stopper_advance(stopper_slot& s, uint32_t now, float time_scale) {
  if (s.value <= 0) return;
  const uint32_t elapsed = now - s.last;
  if (s.mode == 1) {
    const float scaled = static_cast<float>(elapsed) * time_scale + s.carry;
    const int32_t whole = static_cast<int32_t>(scaled);
    s.carry = scaled - static_cast<float>(whole);
    s.value -= whole;
  } else {
    s.value -= static_cast<int32_t>(elapsed);
  }
  s.last = now;
  if (s.value < 0) s.value = 0;
}

inline void blinker_set(blinker_state& b, int32_t period, uint32_t now) {
  b.last = now;
  b.flag = 0;
  b.period = period;
}

inline void blinker_advance(blinker_state& b, uint32_t now) {
  b.counter -= static_cast<int32_t>(now - b.last);
  b.last = now;
  if (b.counter < 0) {
    b.counter = b.period;
    b.flag = b.flag == 0 ? 1 : 0;
  }
}
