// A race load's shader budget, fed the compiler's reported costs: ordinary
// texts compile however many a race has, texts that each keep the compiler
// busy stop after a few, and what stops them is said.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/shader_load.h"

namespace {

// A compile's reported cost, as a share of one text's limit.
compile_cost costing(double share_of_limit) {
  compile_cost cost;
  cost.answered = true;
  cost.processor_ns = uint64_t(share_of_limit * double(std::chrono::nanoseconds(kCgCompileProcessorTime).count()));
  return cost;
}

// Offers the texts in turn, as a race load does; returns how many went to the
// compiler.
int compiled_of(shader_load& load, const std::vector<double>& texts) {
  int compiled = 0;
  for (double share : texts) {
    if (!load.may_compile()) {
      load.not_compiled();
      continue;
    }
    load.charge(costing(share), 1000);
    ++compiled;
  }
  return compiled;
}

TEST(ShaderLoad, OrdinaryTextsAllCompileAndBusyOnesStopWithinTheBudget) {
  const struct {
    const char* name;
    std::vector<double> texts;
    int compiled;
  } cases[] = {
      // A thousand texts of a fortieth of the limit each (the demo's take less).
      {"many ordinary", std::vector<double>(1000, 0.025), 1000},
      {"many at an ordinary text's share", std::vector<double>(1000, 0.25), 1000},
      // Each at the limit: the first draws 3/4 of a limit, the second as
      // much again; then less than a whole limit is left.
      {"busy", std::vector<double>(20, 1.0), 2},
      {"ordinary around busy ones", {0.02, 0.02, 1.0, 0.02, 1.0, 0.02, 1.0, 0.02}, 5},
  };
  for (const auto& c : cases) {
    shader_load load;
    load.begin();
    EXPECT_EQ(compiled_of(load, c.texts), c.compiled) << c.name;
    const mox23_shader_work work = load.work();
    EXPECT_LE(work.load_processor_ns, uint64_t(std::chrono::nanoseconds(kShaderLoadProcessorTime).count())) << c.name;
    EXPECT_EQ(work.not_compiled, c.texts.size() - c.compiled) << c.name;
  }
}

TEST(ShaderLoad, ANewLoadHasItsWholeBudgetAndAHungCompilerEndsTheLoad) {
  shader_load load;
  load.begin();
  EXPECT_EQ(compiled_of(load, std::vector<double>(5, 1.0)), 2);
  EXPECT_EQ(load.not_compiled(), shader_budget_spent_reason());
  load.begin();
  EXPECT_TRUE(load.may_compile());

  compile_cost hung = costing(0.01);
  hung.hung = true;
  load.charge(hung, 10);
  EXPECT_FALSE(load.may_compile());
  EXPECT_EQ(load.not_compiled(), "not compiled: the shader compiler stopped answering during this race load");
  load.begin();
  EXPECT_TRUE(load.may_compile());
}

}  // namespace
