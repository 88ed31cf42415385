#pragma once
// A temporary game tree, entered as the working directory for one test.
#include <gtest/gtest.h>

#include "common/tests/temp_tree.h"

class GameTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { tree_.enter("mox_common_" + current_test_name()); }
  void TearDown() override { tree_.leave(); }
  temp_tree tree_;
};
