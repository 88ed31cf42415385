/*
 * Turns a shader's files into texts the Cg compiler can take. Each #include is rewritten to a
 * generated name of the form /depth/source, and when the compiler asks for that name it gets that
 * file's text, rewritten the same way one depth deeper. parent_ records which name included which,
 * and supply() reads it to refuse include chains. supply() also keeps only the first refusal and
 * caps supplies and bytes over one compile. main_text() has to run first, since it hands out the
 * first names; with_game_names() maps names back to paths afterwards.
 */
#include "engine/cg_compile/cg_includes.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "common/text_lines.h"

namespace {

// "/<depth>/<source>": the name the file sources[<source>] goes by at a
// depth, of characters the compiler takes as they are. The compiler keeps
// each name's text once it has it; a file included again inside itself comes
// under a new name, so the supplier sees it.
std::string name_at(int depth, size_t source) { return '/' + std::to_string(depth) + '/' + std::to_string(source); }

// The number at `at` and where it ends; false when there is none, or it is
// longer than any the supplier gives.
bool number_at(std::string_view text, size_t& at, size_t& value) {
  // Reads at most six digits; a seventh fails the final test, so a longer number is rejected
  // rather than cut short. Example: "123/" gives 123, with at on the slash.
  const size_t start = at;
  value = 0;
  while (at < text.size() && at - start < 6 && text[at] >= '0' && text[at] <= '9') value = value * 10 + size_t(text[at++] - '0');
  return at > start && (at == text.size() || text[at] < '0' || text[at] > '9');
}

// The depth and source of a name the supplier may have given out, read at
// the start of `text`; `length` is how much of it the name takes.
bool parse_name(std::string_view text, int& depth, size_t& source, size_t& length) {
  // Example: "/2/15.cg" gives depth 2, source 15 and length 5, leaving ".cg" unread.
  size_t at = 1, d = 0;
  if (text.empty() || text[0] != '/' || !number_at(text, at, d) || at == text.size() || text[at] != '/') return false;
  ++at;
  if (!number_at(text, at, source)) return false;
  depth = int(d);
  length = at;
  return true;
}

}  // namespace

std::vector<cg_include_directive> cg_include_directives(std::string_view text) {
  std::vector<cg_include_directive> found;
  for (size_t at = 0; at < text.size();) {
    const text_line line = next_text_line(text.data(), text.size(), at);
    at = line.next();
    const size_t end = line.start + line.length;
    size_t i = line.start;
    auto blanks = [&] {
      while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    blanks();
    // Only a line whose first non-blank character is '#' can be a directive; blanks may also
    // follow the '#'.
    if (i == end || text[i] != '#') continue;
    ++i;
    blanks();
    if (text.compare(i, 7, "include") != 0) continue;
    i += 7;
    blanks();
    if (i == end || (text[i] != '"' && text[i] != '<')) continue;
    const char close = text[i] == '"' ? '"' : '>';
    // The closing mark must lie on the same line. The span kept runs from the opening mark through
    // the closing one, and pointed() replaces exactly that.
    const size_t closing = text.find(close, i + 1);
    if (closing != std::string_view::npos && closing < end) found.push_back({i, closing + 1});
  }
  return found;
}

std::string_view cg_folder_of(std::string_view path) {
  // Keeps the trailing slash so a name can be appended directly. Example: "a/b/c.cg" gives "a/b/",
  // and a path without a slash gives an empty folder.
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string cg_include_path(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  joined += name;
  std::replace(joined.begin(), joined.end(), '\\', '/');
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string part = joined.substr(start, end - start);
    // A ".." drops the previous part unless there is none or that part is also "..". Empty and "."
    // parts vanish, so the result never starts with a slash. Example: "fx/lib/" with "../common.h"
    // gives "fx/common.h".
    if (part == ".." && !parts.empty() && parts.back() != "..")
      parts.pop_back();
    else if (!part.empty() && part != ".")
      parts.push_back(part);
    start = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "/") + part;
  return out;
}

std::vector<std::string> cg_include_candidates(std::string_view from, std::string_view name) {
  // A name starting with a slash is looked up from the root only.
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return {cg_include_path("", name)};
  std::vector<std::string> places{cg_include_path(cg_folder_of(from), name)};
  const std::string from_root = cg_include_path("", name);
  // The includer's folder is tried first, then the root, with no duplicate when both give the same
  // path.
  if (from_root != places.front()) places.push_back(from_root);
  return places;
}

cg_include_supplier::cg_include_supplier(const std::vector<cg_source>& sources) : sources_(sources) {
  // Sources without a path are never indexed, and emplace keeps the first index for a repeated
  // path.
  for (size_t i = 0; i < sources.size(); ++i)
    if (!sources[i].path.empty()) by_path_.emplace(sources[i].path, i);
}

std::string cg_include_supplier::pointed(const cg_source& source, int depth, const std::string& name) {
  std::string out;
  size_t done = 0, next = 0;
  for (const cg_include_directive& d : cg_include_directives(source.text)) {
    // Directives and targets pair up by position. Directives beyond the targets list keep their
    // text, and an unknown target still uses up its place.
    if (next == source.targets.size()) break;
    const auto found = by_path_.find(source.targets[next++]);
    if (found == by_path_.end()) continue;  // the engine names every file it points at
    const std::string target = name_at(depth, found->second);
    // emplace keeps the first parent recorded for a name.
    parent_.emplace(target, name);
    out.append(source.text, done, d.begin - done);
    out += '"' + target + '"';
    done = d.end;
  }
  out.append(source.text, done);
  return out;
}

std::string cg_include_supplier::main_text() {
  if (sources_.empty()) return {};
  // The main file goes by /0/0, and its includes get depth 1.
  return pointed(sources_.front(), 1, name_at(0, 0));
}

std::string cg_include_supplier::refuse(const std::string& path, const std::string& why) {
  // Only the first refusal is kept; the compiler is handed an empty text for the refused file.
  if (refusal_.empty()) refusal_ = "#include \"" + path + "\" refused: " + why;
  return {};
}

const cg_source* cg_include_supplier::source_of(const std::string& name) const {
  int depth = 0;
  size_t source = 0, length = 0;
  // The parsed name has to span the whole string, so any trailing characters make it unknown.
  if (!parse_name(name, depth, source, length) || length != name.size() || source >= sources_.size()) return nullptr;
  return &sources_[source];
}

// A file may appear once more above itself; a second repeat is refused. Example: main /0/0
// includes a as /1/1, and a includes a as /2/1. /2/1 has one repeat and is supplied; its include
// /3/1 has two and gets "it includes itself".
std::string cg_include_supplier::cycle(const std::string& name) const {
  const cg_source* file = source_of(name);
  std::vector<std::string> chain{name};
  for (auto up = parent_.find(name); up != parent_.end(); up = parent_.find(up->second)) chain.push_back(up->second);
  std::vector<size_t> again;  // where the same file stands further up
  for (size_t i = 1; i < chain.size() && again.size() < 2; ++i)
    if (source_of(chain[i]) == file) again.push_back(i);
  if (again.size() < 2) return {};
  // In the order of inclusion: what the file includes, and so on back to it.
  std::string through;
  // Goes from just below the first repeat up the list to just above the asked name, which names
  // the files in the order they include each other.
  for (size_t i = again[0] - 1; i >= 1; --i) through += (through.empty() ? "" : ", ") + source_of(chain[i])->path;
  return through.empty() ? "it includes itself" : "it includes itself through " + through;
}

std::string cg_include_supplier::supply(const char* asked) {
  const std::string name = asked ? asked : "";
  const cg_source* source = source_of(name);
  if (!source)
    return refuse(cg_include_path("", name),
                  "the game follows only #include lines of the form #include \"file\" or #include <file>");
  if (!source->refusal.empty()) return refuse(source->path, source->refusal);
  if (const std::string why = cycle(name); !why.empty()) return refuse(source->path, why);
  // Both counts run across the whole compile; once supplies pass their cap, that file's bytes are
  // no longer added.
  if (++supplies_ > kSuppliesMost || (bytes_ += source->text.size()) > kBytesMost)
    return refuse(source->path, "the shader's files are included more often than a shader may include them");
  int depth = 0;
  size_t index = 0, length = 0;
  // source_of already accepted this name, so the result goes unchecked here.
  parse_name(name, depth, index, length);
  return pointed(*source, depth + 1, name);
}

std::string cg_include_supplier::with_game_names(const std::string& listing) const {
  std::string out;
  for (size_t at = 0; at < listing.size();) {
    int depth = 0;
    size_t source = 0, length = 0;
    // Names of sources without a path stay as they are in the listing.
    if (listing[at] == '/' && parse_name(std::string_view(listing).substr(at), depth, source, length) &&
        source < sources_.size() && !sources_[source].path.empty()) {
      out += sources_[source].path;
      at += length;
    } else {
      out += listing[at++];
    }
  }
  return out;
}
