// The computer driver: driver file, its car on the course, decisions, reset
// and release.
#include <cmath>
#include <memory>
#include <vector>

#include "core/racing/obj_kdx_ai.h"
#include "core/racing/obj_kdx_raceorder.h"
#include "core/racing/racing_factories.h"
#include "core/world/coll_placement.h"
#include "racing_support.h"

namespace racing_test {
namespace {

class Driver : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    put("kdx_ai/drv.dat",
        "angle_fear 30\nangle_slow 60\nangle_down 80\nrpm_up_percent 90\nrpm_down_percent 10\n"
        "turn_dist_fear 10\nspeed_min 5\nspeed_max_percent 0.9\n");
    a_.next = &b_;
    b_.next = &c_;
  }
  void TearDown() override {
    // The car lives behind its driver in the world list.
    if (ai_) {
      delete ai_->driver_car.get();
      ai_.reset();
    }
    World::TearDown();
  }
  obj_kdx_ai* make(const char* car = "test") {
    ai_.reset(static_cast<obj_kdx_ai*>(new_kdx_ai("drv", car, &a_, Vector3(2, 0, 0))));
    return ai_.get();
  }
  obj_kdx_raceorder a_{1, 0, 0, 0, 0}, b_{2, 0, 0, 0, 50}, c_{3, 1, 50, 0, 50};
  std::unique_ptr<obj_kdx_ai> ai_;
};

TEST_F(Driver, BuildsItsCarFacingTheCourse) {
  obj_kdx_ai* ai = make();
  EXPECT_EQ(ai->getType(), OBJ_KDX_AI);
  EXPECT_NEAR(ai->angle_fear_cos, std::cos(30 * 0.017453292f), 1e-6);
  EXPECT_FLOAT_EQ(ai->turn_dist_fear_sq, 100);
  obj_kdx_car* car = ai->driver_car;
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(ai->next, car);
  EXPECT_EQ(ai->target.get(), &b_);
  EXPECT_EQ(car->next_checkpoint(), &b_);
  // Heading 90 (towards +z); the offset turned by 90 - 90.
  expect_near(car->direction, Vector3(0, 0, 1));
  expect_near(car->position, Vector3(2, 0, 0));
  expect_near(ai->start_position, Vector3(2, 0, 0));
  // The marker stands over the car's next checkpoint, its model or not.
  ASSERT_NE(ai->marker, nullptr);
  EXPECT_EQ(ai->marker->getType(), OBJ_PLANE);
  expect_near(ai->marker->position, b_.position);
  EXPECT_FALSE(said("^3Warning! plane not created"));
  EXPECT_EQ(ai->getFloat(ATTR_SPEED), 0);
}

TEST_F(Driver, EasesOffWhenTheCheckpointLiesToTheSide) {
  obj_kdx_car* car = make()->driver_car;
  car->command(CMD_START);
  car->position = Vector3(-20, 0, 30);  // b lies 45 degrees off the heading
  ai_->update();
  EXPECT_EQ(car->throttle, 0);
  EXPECT_EQ(car->steer_input, -1);

  car->position = Vector3(0, 0, 0);  // straight ahead: full throttle
  car->direction = Vector3(0, 0, 1);
  ai_->update();
  EXPECT_EQ(car->throttle, 1);
  EXPECT_EQ(car->steer_input, 0);

  car->position = Vector3(-20, 0, 50);  // to the side, fast: brakes and shifts down
  car->speed = 8;
  car->gear = 1;
  ai_->update();
  EXPECT_EQ(car->throttle, -1);
  EXPECT_EQ(car->gear, 0);
}

TEST_F(Driver, StopsAtTheFinishAndWhenTheCourseRunsOut) {
  obj_kdx_car* car = make()->driver_car;
  car->command(CMD_START);
  car->gear = 1;
  car->finished = 1;
  ai_->update();
  EXPECT_EQ(car->gear, 0);
  EXPECT_EQ(car->throttle, -1);

  car->finished = 0;
  car->throttle = 0;
  car->set_next_checkpoint(nullptr);
  ai_->update();
  EXPECT_EQ(car->throttle, -1);
}

TEST_F(Driver, PutsARolledCarBack) {
  obj_kdx_car* car = make()->driver_car;
  car->command(CMD_START);
  car->rolled = 1;
  ai_->update();
  EXPECT_EQ(ai_->returning, 1);
  EXPECT_EQ(car->rolled, 0);
  EXPECT_GT(car->speed, 0);
  ai_->command(CMD_RESET);
  EXPECT_EQ(ai_->returning, 0);
  expect_near(car->position, a_.position);
  EXPECT_EQ(car->next_checkpoint(), &a_);
}

TEST_F(Driver, WithoutItsCarItDoesNothing) {
  obj_kdx_ai* ai = make("absent");
  EXPECT_TRUE(said("^1ERROR! AI's car couldn't be created!"));
  EXPECT_EQ(ai->driver_car.get(), nullptr);
  EXPECT_EQ(ai->next, nullptr);
  ai->update();
  ai->command(CMD_RESET);
  EXPECT_TRUE(said("^1ERROR! AI's car is NOT exists!"));
}

TEST_F(Driver, ForgetsADeletedCarAndReleasesOnce) {
  obj_kdx_ai* ai = make();
  delete ai->driver_car.get();
  ai->next = nullptr;
  EXPECT_EQ(ai->driver_car.get(), nullptr);
  ai->update();
  ai->kill();
  EXPECT_EQ(ai->state, OBJ_DEAD);
  EXPECT_EQ(ai->marker, nullptr);
  ai->kill();
}

// A course of six checkpoints on flat ground, turning right and left,
// started in several directions: the driver takes its car through every
// checkpoint in order to the finish.
TEST_F(Driver, DrivesACourseWithTurnsBothWaysToItsFinish) {
  // The course for a start towards +z; each run turns it as a whole.
  const Vector3 course[] = {{0, 0, 0}, {0, 0, 40}, {-30, 0, 70}, {-30, 0, 110}, {10, 0, 140}, {10, 0, 180}};
  constexpr int kCount = 6;
  for (float start_heading : {0.0f, 90.0f, 225.0f, -120.0f}) {
    SCOPED_TRACE(start_heading);
    const heading_turn turn(start_heading);
    thing ground(OBJ_WATER, Vector3());
    ground.water_level = 1;  // the car drives at height 0
    std::vector<std::unique_ptr<obj_kdx_raceorder>> checkpoints;
    obj_world* tail = &ground;
    for (int i = 0; i < kCount; ++i) {
      const Vector3 p = turn.to_world(course[i]) + Vector3(300, 0, -200);
      checkpoints.push_back(std::make_unique<obj_kdx_raceorder>(i, i == kCount - 1, p.x, p.y, p.z));
      tail->next = checkpoints.back().get();
      tail = tail->next;
    }
    std::unique_ptr<obj_kdx_ai> ai(
        static_cast<obj_kdx_ai*>(new_kdx_ai("drv", "test", checkpoints[0].get(), Vector3(0, 0, 0))));
    tail->next = ai.get();  // its car behind it
    obj_kdx_car* car = ai->driver_car;
    ASSERT_NE(car, nullptr);
    for (obj_world* o = &ground; o; o = o->next) o->command(CMD_START);

    std::vector<obj_world*> reached = {checkpoints[0].get()};
    for (int frame = 0; frame < 6000 && !car->finished; ++frame) {
      for (obj_world* p = &ground; p; p = p->next)
        for (obj_world* q = &ground; q; q = q->next) q->collide(p);
      clock_.now += 20;
      for (obj_world* o = &ground; o; o = o->next) o->update();
      if (car->prev_checkpoint.get() != reached.back()) reached.push_back(car->prev_checkpoint.get());
      ASSERT_EQ(car->rolled, 0) << "frame " << frame;
    }
    EXPECT_EQ(car->getInt(ATTR_FINISHED), 1);
    EXPECT_LT((car->position - checkpoints.back()->position).length(), 5.0f);
    std::vector<obj_world*> in_order;
    for (int i = 0; i < kCount - 1; ++i) in_order.push_back(checkpoints[i].get());
    EXPECT_EQ(reached, in_order);
    delete ai->driver_car.get();
  }
}

}  // namespace
}  // namespace racing_test
