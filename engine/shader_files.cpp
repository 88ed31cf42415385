#include "engine/shader_files.h"

#include <cstdlib>
#include <memory>

#include "common/path_map.h"
#include "common/text_lines.h"
#include "common/text_utils.h"
#include "engine/cg_compile/cg_includes.h"

namespace {

mox23_game_file_reader file_reader = nullptr;

// The files kept at once: past this, what was kept is forgotten and read
// again when asked for.
constexpr size_t kKeptBytesMost = size_t{8} << 20;

const std::string kLimitText = std::to_string(kCgTextMostBytes >> 20) + " MiB";

// The bytes of the game file, at most `most` of them, from the core's
// reader or from the tree.
file_read_status read_bytes(const std::string& path, size_t most, std::string& out) {
  file_read_status status = file_read_status::missing;
  if (file_reader) {
    int size = 0;
    std::unique_ptr<unsigned char, decltype(&std::free)> data(file_reader(path.c_str(), most, &size, &status),
                                                               &std::free);
    if (data) out.assign(reinterpret_cast<const char*>(data.get()), static_cast<size_t>(size));
    return data ? file_read_status::ok : status;
  }
  std::vector<unsigned char> bytes;
  if (!file_read_all(path.c_str(), bytes, most, &status)) return status;
  out.assign(bytes.begin(), bytes.end());
  return file_read_status::ok;
}

// Text as the compiler takes it: every line end (CR, LF or CR LF) a line
// feed, so a text from any editor compiles, includes and numbers its lines
// the same; a zero byte would end the text early, so nothing after it is
// program.
void as_text(std::string& text) {
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  std::string lines;
  lines.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const text_line line = next_text_line(text.data(), text.size(), at);
    lines.append(text, line.start, line.length);
    if (line.end_length) lines += '\n';
    at = line.next();
  }
  text.swap(lines);
}

std::string fold(const std::string& path) { return str_fold_case(path.c_str()); }

}  // namespace

void set_shader_file_reader(mox23_game_file_reader reader) { file_reader = reader; }

const shader_file& shader_files::read(const std::string& path) {
  const std::string key = fold(path);
  if (const auto found = files_.find(key); found != files_.end()) return found->second;
  shader_file file;
  // Looked at before anything opens it: a FIFO or a device is never opened.
  if (const char* why = game_file_refusal(path.c_str())) {
    file.status = file_read_status::not_a_file;
    file.why = why;
  } else {
    file.status = read_bytes(path, kCgTextMostBytes, file.text);
    switch (file.status) {
      case file_read_status::ok: as_text(file.text); break;
      case file_read_status::missing: file.why = "no such file"; break;
      case file_read_status::too_large: file.why = "larger than the " + kLimitText + " a shader text may hold"; break;
      default: file.why = file_read_reason(file.status); break;
    }
  }
  ++reads_;
  if (kept_bytes_ + file.text.size() > kKeptBytesMost) forget();
  kept_bytes_ += file.text.size();
  return files_.emplace(key, std::move(file)).first->second;
}

void shader_files::forget() {
  files_.clear();
  kept_bytes_ = 0;
}

shader_sources_result shader_files::collect(const char* path, std::vector<cg_source>& sources, std::string& why) {
  sources.clear();
  cg_source main;
  main.path = cg_include_path("", path ? path : "");
  const shader_file& file = read(main.path);
  if (file.status == file_read_status::too_large) {
    why = file.why;
    return shader_sources_result::refused;
  }
  if (file.status != file_read_status::ok) return shader_sources_result::not_read;
  main.text = file.text;
  sources.push_back(std::move(main));
  return gather(sources, why);
}

shader_sources_result shader_files::collect_text(const std::string& text, std::vector<cg_source>& sources,
                                                 std::string& why) {
  sources.clear();
  cg_source main;
  main.text = text;
  as_text(main.text);
  if (main.text.size() > kCgTextMostBytes) {
    why = "larger than the " + kLimitText + " a shader text may hold";
    return shader_sources_result::refused;
  }
  sources.push_back(std::move(main));
  return gather(sources, why);
}

shader_sources_result shader_files::gather(std::vector<cg_source>& sources, std::string& why) {
  // The files of this compile by game path in small letters: the index of
  // each in `sources`.
  std::unordered_map<std::string, size_t> known;
  if (!sources[0].path.empty()) known.emplace(fold(sources[0].path), 0);
  size_t bytes = sources[0].text.size(), targets = 0;
  // Breadth first: `sources` grows while it is walked, so it is indexed.
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::vector<cg_include_directive> directives = cg_include_directives(sources[i].text);
    if ((targets += directives.size()) > kCgTargetsMost) {
      why = "it and the files it includes hold more than the " + std::to_string(kCgTargetsMost) +
            " #include lines a shader may";
      return shader_sources_result::refused;
    }
    for (const cg_include_directive& d : directives) {
      // The first place that has anything at it; the last place when none.
      const std::vector<std::string> places = cg_include_candidates(sources[i].path, d.name(sources[i].text));
      std::string target = places.back();
      for (const std::string& place : places) {
        if (known.count(fold(place)) || read(place).status != file_read_status::missing) {
          target = place;
          break;
        }
      }
      const auto found = known.find(fold(target));
      if (found != known.end()) {
        sources[i].targets.push_back(sources[found->second].path);
        continue;
      }
      if (target.size() > kCgPathMostBytes) {
        why = "it includes a path longer than " + std::to_string(kCgPathMostBytes) + " characters";
        return shader_sources_result::refused;
      }
      if (sources.size() == kCgSourcesMost) {
        why = "it and the files it includes name more than the " + std::to_string(kCgSourcesMost - 1) +
              " files a shader may include";
        return shader_sources_result::refused;
      }
      cg_source s;
      s.path = target;
      const shader_file& file = read(target);
      if (file.status != file_read_status::ok)
        s.refusal = file.why;
      else if (bytes + file.text.size() > kCgTextMostBytes)
        s.refusal = "the shader and the files it includes are larger than the " + kLimitText + " a shader may hold";
      else
        s.text = file.text;
      bytes += s.text.size();
      known.emplace(fold(target), sources.size());
      sources[i].targets.push_back(target);
      sources.push_back(std::move(s));
    }
  }
  return shader_sources_result::collected;
}
