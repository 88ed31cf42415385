#include "engine/cg_compile/cg_includes.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "common/file_read.h"
#include "common/path_map.h"

namespace {

// The components of a slash-separated name with "." dropped and ".." taking
// back the one before, as the compiler joins its include names.
std::string normalised(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += '/' + part;
  return out;
}

// The names of the #include directives of a text, as written.
std::vector<std::string> included_names(const std::string& text) {
  std::vector<std::string> names;
  size_t line = 0;
  while (line < text.size()) {
    size_t end = text.find('\n', line);
    if (end == std::string::npos) end = text.size();
    size_t i = line;
    auto blanks = [&] {
      while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    blanks();
    if (i < end && text[i] == '#') {
      ++i;
      blanks();
      if (text.compare(i, 7, "include") == 0) {
        i += 7;
        blanks();
        if (i < end && (text[i] == '"' || text[i] == '<')) {
          const char close = text[i] == '"' ? '"' : '>';
          const size_t closing = text.find(close, i + 1);
          if (closing != std::string::npos && closing < end) names.push_back(text.substr(i + 1, closing - i - 1));
        }
      }
    }
    line = end + 1;
  }
  return names;
}

}  // namespace

std::string cg_include_game_path(const char* name) {
  std::string path = name;
  if (!path.empty() && path[0] == '/') path.erase(0, 1);
  return path;
}

bool cg_includes_itself(const std::string& name, const std::string& text) {
  const std::string self = normalised(name);
  const std::string folder = name.substr(0, name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
  for (std::string included : included_names(text)) {
    for (char& c : included)
      if (c == '\\') c = '/';
    const std::string target = normalised(included[0] == '/' ? included : folder + included);
    const auto same = [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); };
    if (std::equal(target.begin(), target.end(), self.begin(), self.end(), same)) return true;
  }
  return false;
}

std::string cg_include_supplier::refuse(const char* name, const char* why) {
  if (refusal_.empty()) refusal_ = std::string("#include \"") + cg_include_game_path(name) + "\" refused: " + why;
  return {};
}

std::string cg_include_supplier::supply(const char* name) {
  const std::string path = cg_include_game_path(name);
  // Looked at before anything opens it: a FIFO or a device is never opened.
  if (const char* why = game_file_refusal(path.c_str())) return refuse(name, why);
  std::vector<unsigned char> bytes;
  file_read_status status{};
  if (!file_read_all(path.c_str(), bytes, left_, &status)) {
    const bool too_large = status == file_read_status::too_large;
    return refuse(name, too_large ? "the included files are larger than a shader may be" : file_read_reason(status));
  }
  left_ -= bytes.size();
  std::string text(bytes.begin(), bytes.end());
  // A zero byte would end the text early for the compiler; nothing after it
  // is a program.
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  if (cg_includes_itself(name, text)) return refuse(name, "it includes itself");
  return text;
}
