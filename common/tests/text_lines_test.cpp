#include "common/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lines of a text with each one's end, as the splitter gives them.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const text_line line = next_text_line(text.data(), text.size(), at);
    lines.push_back(text.substr(line.start, line.length) + "|" + text.substr(line.start + line.length, line.end_length));
    at = line.next();
  }
  return lines;
}

}  // namespace

TEST(TextLines, EveryLineEndOfAnyEditorEndsALine) {
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> lines;  // each line, then its end
  } cases[] = {
      {"LF", "a\nb\n", {"a|\n", "b|\n"}},
      {"CR LF", "a\r\nb\r\n", {"a|\r\n", "b|\r\n"}},
      {"CR alone", "a\rb\r", {"a|\r", "b|\r"}},
      {"mixed", "a\rb\nc\r\nd", {"a|\r", "b|\n", "c|\r\n", "d|"}},
      {"empty lines", "\n\r\r\n\n\r", {"|\n", "|\r", "|\r\n", "|\n", "|\r"}},
      {"LF CR is two ends", "a\n\rb", {"a|\n", "|\r", "b|"}},
      {"no end at all", "single", {"single|"}},
      {"nothing", "", {}},
      {"zero bytes are text", std::string("a\0b\nc", 5), {std::string("a\0b|\n", 5), "c|"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split(c.text), c.lines) << c.what;
    size_t ends = 0;
    for (const std::string& line : c.lines) ends += line.back() != '|';
    EXPECT_EQ(count_line_ends(c.text.data(), c.text.size()), ends) << c.what;
  }
}

// A reader that takes a file in blocks learns when the feed of a CR LF pair
// may stand at the start of the next block.
TEST(TextLines, ACarriageReturnEndingTheTextMayBeFollowedByItsFeed) {
  const std::string block = "a\rb\r";
  const text_line first = next_text_line(block.data(), block.size(), 0);
  const text_line last = next_text_line(block.data(), block.size(), first.next());
  EXPECT_FALSE(first.may_continue_end(block.data(), block.size()));
  EXPECT_TRUE(last.may_continue_end(block.data(), block.size()));
  const std::string fed = "a\r\n";
  EXPECT_FALSE(next_text_line(fed.data(), fed.size(), 0).may_continue_end(fed.data(), fed.size()));
  const text_line at_end = next_text_line(block.data(), block.size(), block.size());
  EXPECT_EQ(at_end.length + at_end.end_length, 0u);
}

// Only the whole mark, at the very start, is the mark.
TEST(TextLines, TheByteOrderMarkIsTheFirstThreeBytesOnly) {
  const struct {
    std::string text;
    size_t mark;
  } cases[] = {{"\xEF\xBB\xBF" "a\n", 3}, {"\xEF\xBB\xBF", 3}, {"\xEF\xBB", 0}, {"a\xEF\xBB\xBF", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(text_order_mark(c.text.data(), c.text.size()), c.mark) << c.text;
}
