// The stoppers and the blinker as procedures of the core's table.
#include "core/core_stopper.h"

#include "core/core_globals.h"
#include "core/core_procs.h"

namespace {
stopper_slot stoppers[STOPPER_COUNT];
blinker_state blinker;

// Indices outside the eight slots touch nothing.
stopper_slot* slot(int index) {
  return (index >= 0 && index < STOPPER_COUNT) ? &stoppers[index] : nullptr;
}
}  // namespace

int stopper_get(int index) {
  stopper_slot* s = slot(index);
  return s ? s->value : 0;
}

void stopper_setattr(int index, int value, int mode) {
  if (stopper_slot* s = slot(index)) stopper_wind(*s, value, mode, core_clock_now());
}

void stopper_proc(int index) {
  if (stopper_slot* s = slot(index)) stopper_advance(*s, core_clock_now(), core_time_scale);
}

int blink_get() { return blinker.flag; }

void blink_setattr(int period) { blinker_set(blinker, period, core_clock_now()); }

void blink_proc() { blinker_advance(blinker, core_clock_now()); }
