// The race's memory ledger: reservations within the limit, refusals that take
// nothing, holds that give back what they took.
#include "common/memory/memory_ledger.h"

#include <gtest/gtest.h>

#include "common/memory/memory_refusal.h"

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

// The one sentence for data that do not fit: what they would take and what
// is taken rounded up, the limit and a lower bound rounded down, so that no
// figure it gives is smaller (or, for the limit, larger) than the truth.
TEST(MemoryRefusal, SaysWhatDoesNotFitInWholeMiB) {
  constexpr size_t kMiB = size_t{1} << 20;
  memory_set_limit(200 * kMiB + kMiB / 2);
  ASSERT_TRUE(memory_reserve(memory_use::sound, 170 * kMiB + 1));
  const struct {
    memory_use use;
    const char* what;
    size_t bytes;
    bool more_than;
    const char* instead;
    const char* said;
  } cases[] = {
      {memory_use::terrain, "heightmaps\\rough.tga", 40 * kMiB + 1, false, "the race goes on without this terrain",
       "Not enough memory for heightmaps\\rough.tga (terrain): it would take 41 MiB, and a race's data already take "
       "171 of the 200 MiB they may take; the race goes on without this terrain."},
      {memory_use::sound, "music\\long.wav", 30 * kMiB - 1, true, "it stays silent",
       "Not enough memory for music\\long.wav (sounds): it would take more than 29 MiB, and a race's data already take "
       "171 of the 200 MiB they may take; it stays silent."},
      {memory_use::model, nullptr, 0, false, nullptr,
       "Not enough memory for  (models): it would take 0 MiB, and a race's data already take 171 of the 200 MiB they "
       "may take; ."},
  };
  for (const auto& c : cases) {
    char line[kMemoryRefusalSize];
    memory_refusal(line, sizeof line, c.use, c.what, c.bytes, c.more_than, c.instead);
    EXPECT_STREQ(line, c.said);
  }
  char cut[24];
  memory_refusal(cut, sizeof cut, memory_use::image, std::string(1000, 'x').c_str(), 1, false, "left out");
  EXPECT_EQ(std::string(cut), "Not enough memory for x");
  memory_release(memory_use::sound, 170 * kMiB + 1);
  memory_set_limit(0);
}

}  // namespace
