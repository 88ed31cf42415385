// The demo races as racegen lays them out: a road a small car can climb,
// bends both ways, water only in the lake, and every object of the race files
// where it belongs (checkpoints on the road at the car's height, cones on
// ground at height 0 where marks stand, barriers and trees off the road).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/parse_line.h"
#include "tools/racegen/demo_races.h"
#include "tools/racegen/land.h"

namespace {

using namespace racegen;

struct DemoLand : ::testing::Test {
  course road = demo_course();
  land_shape shape;
  land ground{road, shape};
};

TEST_F(DemoLand, RoadClimbsGentlyBendsBothWaysAndKeepsTheWaterInTheLake) {
  const auto& p = road.points();
  int left = 0, right = 0;
  float top = -1e9f, bottom = 1e9f;
  for (size_t i = 0; i < p.size(); i++) {
    const float rise = ground.road_height(p[(i + 1) % p.size()].s) - ground.road_height(p[i].s);
    ASSERT_LE(std::fabs(rise), 0.161f) << "at " << p[i].s;
    // The terrain gives the road's height on its centre line, within a step
    // of the height image.
    EXPECT_NEAR(ground.ground(p[i].x, p[i].z), ground.road_height(p[i].s), 0.25f) << "at " << p[i].s;
    if (p[i].turn > 1.0f / 60) left++;
    if (p[i].turn < -1.0f / 60) right++;
    top = std::max(top, ground.road_height(p[i].s));
    bottom = std::min(bottom, ground.road_height(p[i].s));
  }
  EXPECT_GT(left, 20);
  EXPECT_GT(right, 20);
  EXPECT_GT(top - bottom, 10.0f);  // a climb worth the name
  EXPECT_GT(road.length(), 800.0f);

  // The water is a square about the origin: dry land all over it but the lake.
  EXPECT_LT(ground.ground(0, 0), shape.water_level - 1);
  const float half = shape.water_size / 2;
  for (float x = -half; x <= half; x += 2.5f)
    for (float z = -half; z <= half; z += 2.5f)
      if (std::sqrt(x * x + z * z) > shape.lake_radius * 1.2f) {
        ASSERT_GT(ground.ground(x, z), shape.water_level + 0.1f) << x << ", " << z;
      }
}

struct placed {
  std::string kind;
  std::vector<float> numbers;
};

// The /addobj lines of a race file: the kind, then the numbers (a model's
// name is left out).
std::vector<placed> objects_of(const std::string& file) {
  std::vector<placed> out;
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    const parsed_line l = parse_line(line.c_str());
    if (std::string(l.name) != "/addobj") continue;
    placed o{l.arg[0], {}};
    for (int i = 1; i < l.argc; i++)
      if (std::string(l.arg[i]).find(".ms3d") == std::string::npos) o.numbers.push_back(std::stof(l.arg[i]));
    out.push_back(o);
  }
  return out;
}

TEST_F(DemoLand, EveryObjectOfBothRacesStandsWhereItBelongs) {
  const float hw = shape.road_half_width;
  for (const race_plan& plan : {demo_lap(road), hill_climb(road)}) {
    const auto objects = objects_of(race_file(ground, plan));
    int checkpoints = 0, gates = 0, cones = 0, barriers = 0, trees = 0;
    std::vector<placed> order;
    for (const placed& o : objects) {
      const auto& n = o.numbers;
      if (o.kind == "kdx_raceorder") {  // order finish x y z
        checkpoints++;
        order.push_back(o);
        EXPECT_LT(road.nearest_to(n[2], n[4]).distance, 0.5f);
        EXPECT_NEAR(n[3], ground.ground(n[2], n[4]) + 0.5f, 0.05f);
      } else if (o.kind == "static" && n.size() == 4) {  // yaw x y z
        const float off = road.nearest_to(n[1], n[3]).distance;
        if (off < 1) {
          gates++;
        } else {
          barriers++;
          EXPECT_GT(off, hw + 3) << n[1] << ", " << n[3];
        }
      } else if (o.kind == "kdx_mark") {  // mass yaw x z: marks stand at height 0
        cones++;
        EXPECT_NEAR(ground.ground(n[2], n[3]), 0.0f, 0.15f);
      } else if (o.kind == "decor") {  // yaw x y z
        trees++;
        EXPECT_GT(road.nearest_to(n[1], n[3]).distance, hw + 7);
        EXPECT_GT(n[2], shape.water_level);
      }
    }
    EXPECT_GE(checkpoints, 6);
    EXPECT_EQ(gates, plan.lap ? checkpoints - 1 : checkpoints);
    EXPECT_GT(cones, 5);
    EXPECT_GT(barriers, 10);
    EXPECT_GT(trees, 30);
    ASSERT_EQ(order.back().numbers[1], 1.0f);  // the last checkpoint is the finish
    // The car starts facing the second checkpoint: the road runs straight to it.
    const float x0 = order[0].numbers[2], z0 = order[0].numbers[4];
    const float x1 = order[1].numbers[2], z1 = order[1].numbers[4];
    const float len = std::hypot(x1 - x0, z1 - z0);
    for (float f = 0; f <= 1; f += 0.05f)
      EXPECT_LT(road.nearest_to(x0 + (x1 - x0) * f, z0 + (z1 - z0) * f).distance, hw * 0.6f) << len;
  }
}

}  // namespace
