// The race's memory ledger: reservations within the limit, refusals that take
// nothing, holds that give back what they took.
#include "common/memory/memory_ledger.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MemoryLedgerTest : ::testing::Test {
  void SetUp() override { memory_set_limit(1000); }
  void TearDown() override { memory_set_limit(0); }
};

TEST_F(MemoryLedgerTest, ReservesWithinTheLimitAndRefusesBeyondIt) {
  ASSERT_TRUE(memory_reserve(memory_use::sound, 600));
  EXPECT_FALSE(memory_reserve(memory_use::terrain, 401));
  EXPECT_FALSE(memory_reserve(memory_use::terrain, SIZE_MAX));  // no wrap past the limit
  EXPECT_EQ(memory_held(), 600u);
  ASSERT_TRUE(memory_reserve(memory_use::terrain, 400));
  EXPECT_EQ(memory_held_by(memory_use::sound), 600u);
  EXPECT_EQ(memory_held_by(memory_use::terrain), 400u);
  memory_release(memory_use::sound, 600);
  memory_release(memory_use::terrain, 400);
  EXPECT_EQ(memory_held(), 0u);
}

TEST_F(MemoryLedgerTest, AHoldGrowsShrinksAndGivesBack) {
  {
    memory_hold hold;
    ASSERT_TRUE(hold.take(memory_use::model, 700));
    EXPECT_FALSE(hold.take(memory_use::model, 1001));
    EXPECT_EQ(memory_held(), 700u);  // a refused change keeps what was held
    ASSERT_TRUE(hold.take(memory_use::model, 1000));
    ASSERT_TRUE(hold.take(memory_use::model, 10));
    EXPECT_EQ(memory_held(), 10u);
    memory_hold moved = std::move(hold);
    EXPECT_EQ(hold.bytes(), 0u);
    EXPECT_EQ(memory_held_by(memory_use::model), 10u);
    ASSERT_TRUE(moved.take(memory_use::image, 900));  // another use: the old share goes back
    EXPECT_EQ(memory_held_by(memory_use::model), 0u);
    EXPECT_EQ(memory_held_by(memory_use::image), 900u);
  }
  EXPECT_EQ(memory_held(), 0u);
  EXPECT_EQ(std::string(memory_use_name(memory_use::script)), "scripts");
}

}  // namespace
