/*
 * Checks checked_float against a table of texts: a number from low to high inclusive, spaces
 * around it allowed, comes back as read, while nan, inf, overflow, junk, empty text or trailing
 * letters give the fallback and one warning line through the output procedure.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "common/number_check.h"

namespace {

std::string said;

// Output procedure handed to checked_float: keeps only the last line in said, cut to 511
// characters.
int keep(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  said = line;
  return 0;
}

TEST(NumberCheck, KeepsNumbersInRangeAndNamesTheRest) {
  struct row {
    const char* text;
    float want;
    bool warned;
  } rows[] = {
      {"2.5", 2.5f, false}, {"0", 0, false},       {"10", 10, false},   {"-1", 7, true},
      {"10.5", 7, true},    {"nan", 7, true},      {"inf", 7, true},    {"1e40", 7, true},
      {"-1e40", 7, true},   {"abc", 7, true},      {"", 7, true},       {"3x", 7, true},
      {" 4 ", 4, false},
  };
  for (const row& r : rows) {
    said.clear();
    EXPECT_EQ(checked_float(r.text, 0, 10, 7, keep, "vehicles\\a.kdx", "mass"), r.want) << r.text;
    EXPECT_EQ(!said.empty(), r.warned) << r.text;
  }
  checked_float("nan", 0, 10, 7, keep, "vehicles\\a.kdx", "mass");
  EXPECT_EQ(said, "^3Warning! vehicles\\a.kdx: mass \"nan\" is not a number from 0 to 10; 7 is used.");
  EXPECT_EQ(checked_float(nullptr, 1, 2, 1.5f, nullptr, nullptr, nullptr), 1.5f);  // quietly
}

}  // namespace
