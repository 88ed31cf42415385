#include "tools/racegen/demo_races.h"

namespace racegen {

namespace {

// The course on the land's map (east, north pairs; see land::hills): a loop
// round the lake with the start on the straight in the south, a sweep past
// the lake's east shore, the climb to the ridge in the north and an S-bend
// down the west side.
const std::vector<float> kCourseMap = {-40, -140, 40,  -140, 100, -122, 128, -78, 112, -28, 62,   2,
                                       72,  52,   124, 92,   78,  146,  10,  128, -60, 150, -122, 112,
                                       -96, 52,   -138, 0,   -124, -72, -88, -122};

}  // namespace

course demo_course() {
  // The map turned into the world: map east is world -x, map north world -z.
  std::vector<float> xz;
  for (size_t i = 0; i + 1 < kCourseMap.size(); i += 2) xz.insert(xz.end(), {-kCourseMap[i], -kCourseMap[i + 1]});
  return course(xz, 1.0f);
}

race_plan demo_lap(const course& road) {
  const float l = road.length();
  race_plan lap;
  lap.lap = true;
  lap.checkpoints = {0, 60};
  for (float f : {0.17f, 0.27f, 0.38f, 0.50f, 0.62f, 0.74f, 0.86f}) lap.checkpoints.push_back(f * l);
  lap.checkpoints.push_back(l);
  return lap;
}

race_plan hill_climb(const course& road) {
  // The start lies in a bend: the second checkpoint is near enough that the
  // car, which starts facing it, faces along the road.
  const float l = road.length();
  race_plan climb;
  climb.checkpoints = {0.30f * l, 0.30f * l + 30};
  for (float f : {0.41f, 0.47f, 0.53f, 0.58f}) climb.checkpoints.push_back(f * l);
  return climb;
}

}  // namespace racegen
