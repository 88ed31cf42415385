#pragma once
// A parameterised test suite run once on every renderer, each run named
// after its renderer: TestWithParam<backend>, then MOX_ON_EVERY_BACKEND(suite).
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/tests/support/backends.h"

inline void PrintTo(const backend& b, std::ostream* os) { *os << b.name; }

inline std::string backend_test_name(const testing::TestParamInfo<backend>& info) {
  return info.param.name;
}

#define MOX_ON_EVERY_BACKEND(suite) \
  INSTANTIATE_TEST_SUITE_P(Renderers, suite, testing::ValuesIn(kBackends), backend_test_name)
