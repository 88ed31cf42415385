#pragma once
// The two demo races: the course round the lake and the checkpoints of the
// lap and of the hill climb along it.
#include "tools/racegen/course.h"
#include "tools/racegen/scenery.h"

namespace racegen {

// The loop round the lake, sampled every unit of its length.
course demo_course();
// A lap of ten checkpoints: the first straight ahead of the start, the last
// the start line again.
race_plan demo_lap(const course& road);
// Six checkpoints from the lake up to the ridge.
race_plan hill_climb(const course& road);

}  // namespace racegen
