#pragma once
// Text lines as every reader of the game splits them. A line ends with a line
// feed, a carriage return, or a carriage return followed by a line feed, so a
// file from any editor (an old one writing CR alone included, or one mixing
// them) reads the same; the last line of a text may have no end. The end is
// never part of the line.
#include <cstddef>

// True for the bytes that end a line.
constexpr bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// The line of a text that starts at byte `start`: `length` bytes of text,
// then `end_length` bytes of its end (0 for a last line without one, 1 or 2).
struct text_line {
  size_t start = 0;
  size_t length = 0;
  size_t end_length = 0;
  // Where the next line starts.
  size_t next() const { return start + length + end_length; }
  // True when the line ended with a carriage return that was the last byte of
  // the text: a line feed at the start of what comes after still belongs to
  // it (a reader that takes a file in blocks passes over that feed).
  bool may_continue_end(const char* text, size_t size) const {
    return end_length == 1 && next() == size && text[next() - 1] == '\r';
  }
};

// The line of `text` (`size` bytes) that starts at `start` (at most `size`).
text_line next_text_line(const char* text, size_t size, size_t start);

// The bytes of the UTF-8 byte-order mark an editor may put at the start of a
// text (3), or 0 when `text` does not start with it. A reader starts its first
// line after them: they are no text of that line.
size_t text_order_mark(const char* text, size_t size);

// Counts the line ends in `text` (`size` bytes): a CR LF pair counts once
// when both bytes lie in the text.
size_t count_line_ends(const char* text, size_t size);
