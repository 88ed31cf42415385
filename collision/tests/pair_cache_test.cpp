#include <gtest/gtest.h>

#include <memory>

#include "collision/pair_cache.h"

namespace {

// A record for each partner 1..n, stored as the model stores it.
void remember(pair_cache& cache, uint64_t from, uint64_t to, bool asked) {
  for (uint64_t s = from; s <= to; ++s) {
    pair_record* r = cache.add(s);
    ASSERT_NE(r, nullptr) << s;
    r->first_at = 1000 + s;
    r->used = asked;
  }
}

TEST(PairCache, RecordsStayFoundAsTheTableGrows) {
  pair_slot_budget budget(1 << 12);
  pair_cache cache(budget);
  EXPECT_EQ(cache.find(7), nullptr);
  remember(cache, 1, 500, true);
  for (uint64_t s = 1; s <= 500; ++s) {
    const pair_record* r = cache.find(s);
    ASSERT_NE(r, nullptr) << s;
    EXPECT_EQ(r->first_at, 1000 + s);
  }
  EXPECT_EQ(cache.find(501), nullptr);
  EXPECT_GE(budget.held(), 2 * 500u);
}

// Past the budget a table sheds the records no longer asked for, keeps
// those asked for (refusing a new one), and a table freed gives its slots
// to the others.
TEST(PairCache, TablesShareOneBudget) {
  pair_slot_budget budget(16);
  auto other = std::make_unique<pair_cache>(budget);
  remember(*other, 1, 6, true);  // a table of 8 slots
  pair_cache cache(budget);
  remember(cache, 1, 6, true);  // 8 more: the budget is spent
  EXPECT_EQ(budget.held(), 16u);

  EXPECT_EQ(cache.add(7), nullptr);  // all asked for, no room to grow
  for (uint64_t s = 1; s <= 6; ++s) EXPECT_NE(cache.find(s), nullptr) << s;

  for (uint64_t s = 1; s <= 6; ++s) cache.find(s)->used = false;
  ASSERT_NE(cache.add(7), nullptr);  // none asked for lately: they leave
  EXPECT_EQ(cache.find(1), nullptr);
  EXPECT_NE(cache.find(7), nullptr);
  EXPECT_EQ(budget.held(), 16u);

  other.reset();
  remember(cache, 8, 13, true);  // grown to 16 slots
  for (uint64_t s = 7; s <= 13; ++s) EXPECT_NE(cache.find(s), nullptr) << s;
  EXPECT_EQ(budget.held(), 16u);
}

TEST(PairCache, AFreedTableGivesItsSlotsBack) {
  pair_slot_budget budget(1 << 12);
  {
    pair_cache cache(budget);
    remember(cache, 1, 100, true);
    remember(cache, 101, 300, false);
    EXPECT_GT(budget.held(), 0u);
  }
  EXPECT_EQ(budget.held(), 0u);
}

}  // namespace
