/*
 * Checks win32_command_line against a table of argument lists, where each argv begins with a
 * program name that must not appear in the joined line.
 */
#include <gtest/gtest.h>

#include "platform/win32/command_line.h"

namespace {

TEST(Win32CommandLine, JoinsArgumentsAndQuotesThoseWithBlanks) {
  struct line_case {
    std::vector<std::string> args;
    const char* line;
  };
  const line_case cases[] = {
      {{}, ""},
      {{"/loadrace"}, "/loadrace"},
      {{"/loadrace", "track1"}, "/loadrace track1"},
      {{"/say", "hello world"}, "/say \"hello world\""},
      {{"a", "", "b"}, "a \"\" b"},
      {{"tab\there"}, "\"tab\there\""},
  };
  for (const line_case& c : cases) {
    // argv[0] is the program and gets dropped; the other pointers borrow c.args' strings, which
    // outlive the call.
    std::vector<char*> argv = {const_cast<char*>("kordax_earlycut")};
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    EXPECT_EQ(win32_command_line(static_cast<int>(argv.size()), argv.data()), c.line);
  }
}

}  // namespace
