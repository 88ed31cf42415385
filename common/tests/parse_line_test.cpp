/*
 * Tests parse_line, which splits a line into a key in name and argument fields counted by argc,
 * and parsed_token, which reads the key as token 0 and the arguments after it.
 */
#include "common/parse_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  const char* line;
  const char* name;
  std::vector<const char*> args;  // arguments 1 to argc
};

TEST(ParseLine, SplitsKeysAndValues) {
  // A second space in a row makes an empty argument, but a trailing space does not; quotes join
  // spaces into one token even in mid-word; a CR is dropped while a LF is kept.
  const Case cases[] = {
      {"size 2 3\r", "size", {"2", "3"}},
      {"size  2", "size", {"", "2"}},
      {"size 2 ", "size", {"2"}},
      {"model \"red car.ms3d\" 1", "model", {"red car.ms3d", "1"}},
      {"model \"\"", "model", {}},
      {"name ab\"c d\"ef", "name", {"abc def"}},
      {" value", "", {"value"}},
      {"", "", {}},
      {"key", "key", {}},
      {"ke\ry 1\r\n", "key", {"1\n"}},
      {"tab\tinside 1", "tab\tinside", {"1"}},
      {"open \"quote runs to the end", "open", {"quote runs to the end"}},
      {"a  \"\" b", "a", {"", "", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const parsed_line l = parse_line(c.line);
    EXPECT_STREQ(l.name, c.name);
    ASSERT_EQ(l.argc, static_cast<int>(c.args.size()));
    for (size_t i = 0; i < c.args.size(); ++i) EXPECT_STREQ(l.arg[i], c.args[i]) << i;
    // Every field past argc must read as an empty string.
    for (int i = l.argc; i < kParsedMaxArgs; ++i) EXPECT_STREQ(l.arg[i], "") << i;
  }
}

// Forty numbers are given; only the first 31 are kept and the field after them stays empty.
TEST(ParseLine, KeepsThirtyOneArguments) {
  std::string line = "points";
  for (int i = 1; i <= 40; ++i) line += " " + std::to_string(i);
  const parsed_line l = parse_line(line.c_str());
  EXPECT_EQ(l.argc, 31);
  EXPECT_STREQ(l.arg[0], "1");
  EXPECT_STREQ(l.arg[30], "31");
  EXPECT_STREQ(l.arg[31], "");
}

// Fewer slots change only where the line stops: quotes, cuts and counts
// before it stay as the full form has them.
TEST(ParseLine, KeepsAsManyTokensAsAsked) {
  // With four slots, the 300-byte third argument comes back as 254 bytes in the last slot.
  const std::string long_last = "k 1 2 " + std::string(300, 'z') + " 4";
  struct Slots {
    const char* line;
    int tokens;
    std::vector<std::string> kept;  // tokens 0 on
    int argc;
  };
  const Slots cases[] = {
      {"k 1 2 3 4", 3, {"k", "1", "2"}, 2},
      {"k 1 \"2 3\" 4", 3, {"k", "1", "2 3"}, 2},   // a quoted space stays inside the last slot
      {"k 1 \"2 3 4", 3, {"k", "1", "2 3 4"}, 2},   // so does an open quote's rest
      {"k 1  ", 3, {"k", "1"}, 1},                  // empty tokens do not count
      {"k 1  x", 3, {"k", "1"}, 1},                 // the x stands in token 3
      {long_last.c_str(), 4, {"k", "1", "2", std::string(254, 'z')}, 3},
      {"\"a b\" c", 1, {"a b"}, 0},
      {"a b", 0, {"a"}, 0},                         // below one: the key alone
      {"a b", 99, {"a", "b"}, 1},                   // above 32: all of them
  };
  for (const Slots& c : cases) {
    SCOPED_TRACE(std::string(c.line, 0, 20) + " in " + std::to_string(c.tokens));
    const parsed_line l = parse_line(c.line, c.tokens);
    EXPECT_EQ(l.argc, c.argc);
    // Token 0 is the key, so going up to kParsedMaxArgs inclusive walks the key and every argument
    // slot.
    for (int n = 0; n <= kParsedMaxArgs; ++n)
      EXPECT_EQ(parsed_token(l, n), n < static_cast<int>(c.kept.size()) ? c.kept[n] : std::string()) << n;
  }
}

TEST(ParseLine, LongTokensAreCutAndFieldsStayPadded) {
  const std::string big(1000, 'n');
  const std::string line = big + " " + big + " short";
  const parsed_line l = parse_line(line.c_str());
  // Both overlong tokens are cut to one less than the field size, leaving room for the terminator.
  EXPECT_EQ(std::string(l.name), big.substr(0, kParsedFieldSize - 1));
  EXPECT_EQ(std::string(l.arg[0]), big.substr(0, kParsedFieldSize - 1));
  EXPECT_STREQ(l.arg[1], "short");
  EXPECT_EQ(l.argc, 2);
  // Every byte after the end of short is zero, with nothing left over in the field.
  for (int i = 5; i < kParsedFieldSize; ++i) ASSERT_EQ(l.arg[1][i], '\0') << i;
  EXPECT_STREQ(parse_line(nullptr).name, "");
}

}  // namespace
