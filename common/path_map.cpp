#include "common/path_map.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kMaxPath = 4096;

bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Finds the entry of `dir` whose name equals `name` ignoring case. Of several
// such entries the one that sorts first wins, so the choice never depends on
// the order the file system lists them in.
bool find_nocase(const std::string& dir, std::string_view name, std::string& found) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool hit = false;
  while (dirent* e = ::readdir(d)) {
    std::string_view candidate(e->d_name);
    if (!equal_nocase(candidate, name)) continue;
    if (!hit || candidate < std::string_view(found)) {
      found.assign(candidate);
      hit = true;
    }
  }
  ::closedir(d);
  return hit;
}

bool split_components(const char* game_path, std::vector<std::string_view>& parts) {
  std::string_view p(game_path);
  if (p.empty()) return false;
  // Absolute forms: "/x", "\x", "C:..." and "\\server\share".
  if (p[0] == '/' || p[0] == '\\') return false;
  if (p.size() >= 2 && p[1] == ':') return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = p.size();
    std::string_view part = p.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  return !parts.empty();
}

}  // namespace

bool map_path(const char* game_path, std::string& out, bool creating, const char* root) {
  out.clear();
  if (!game_path) return false;
  std::vector<std::string_view> parts;
  if (!split_components(game_path, parts)) return false;

  std::string path = (root && *root) ? std::string(root) : std::string();
  if (!path.empty() && path.back() != '/') path += '/';

  std::string found;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string exact = path;
    exact.append(parts[i]);
    if (exists(exact)) {
      path = std::move(exact);
    } else if (find_nocase(path, parts[i], found)) {
      path += found;
    } else {
      // Nothing matches: keep the given spelling (a file being created, or a
      // missing file that will simply fail to open).
      path.append(parts[i]);
    }
    if (i + 1 < parts.size()) path += '/';
    if (path.size() >= kMaxPath) return false;
  }
  (void)creating;  // an existing entry is reused whatever its case; a new one keeps its name
  out = std::move(path);
  return true;
}

int map_path_to(const char* game_path, char* out, size_t out_size, int creating) {
  if (!out || out_size == 0) return 0;
  out[0] = '\0';
  std::string mapped;
  if (!map_path(game_path, mapped, creating != 0)) return 0;
  if (mapped.size() + 1 > out_size) return 0;
  std::memcpy(out, mapped.c_str(), mapped.size() + 1);
  return 1;
}

FILE* mox_fopen(const char* game_path, const char* mode) {
  if (!mode || std::strpbrk(mode, "wa+")) {
    errno = EROFS;
    return nullptr;
  }
  std::string mapped;
  if (!map_path(game_path, mapped)) {
    errno = EACCES;
    return nullptr;
  }
  FILE* f = std::fopen(mapped.c_str(), mode);
  // A folder opens for reading on Linux but never on Windows: no reader may
  // take one for a file.
  struct stat st;
  if (f && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    errno = EISDIR;
    return nullptr;
  }
  return f;
}

FILE* mox_fopen_regular(const char* game_path) {
  FILE* f = mox_fopen(game_path, "rb");
  struct stat st;
  if (f && (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode))) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}
