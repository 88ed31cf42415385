#pragma once
// Output procedures for tests: a printf-style procedure that keeps each line
// it is given, whole, in a list the test reads afterwards.
//
//   std::vector<std::string> printed;
//   library_set_output(keep_line<printed>);
#include <cstdarg>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The text of a printf-style call, however long.
inline std::string format_text(const char* format, va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

// Keeps each line in `Lines`: a list of strings, or a procedure returning one.
template <auto& Lines>
int keep_line(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  if constexpr (std::is_invocable_v<decltype(Lines)>)
    Lines().push_back(std::move(text));
  else
    Lines.push_back(std::move(text));
  return 0;
}
