#include "common/path_map.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kMaxPath = 4096;
constexpr const char* kLeavesTheTree = "the path leaves the game folder or is too long";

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

// Null for a regular file, else why a reader may not open it.
const char* kind_refusal(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "it is not a regular file";
}

// Why a file that failed to open with `error` is not there: a link that
// leads nowhere is told apart from a name that is not there at all.
const char* missing_reason(const char* real_path, int error) {
  if (error == ELOOP) return "it is a link that leads round in a loop";
  if (error != ENOENT) return std::strerror(error);
  struct stat st;
  if (::lstat(real_path, &st) == 0 && S_ISLNK(st.st_mode)) return "it is a link to a file that is not there";
  return "no such file";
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

const char* special_file_refusal(const char* real_path) {
  struct stat st;
  if (!real_path || ::stat(real_path, &st) != 0) return nullptr;
  return kind_refusal(st.st_mode);
}

const char* game_file_refusal(const char* game_path) {
  std::string mapped;
  if (!map_path(game_path, mapped)) return kLeavesTheTree;
  return special_file_refusal(mapped.c_str());
}

FILE* mox_fopen(const char* game_path, const char* mode, const char** why) {
  const char* ignored;
  const char*& reason = why ? *why : ignored;
  reason = nullptr;
  if (!mode || std::strpbrk(mode, "wa+")) {
    reason = "files are opened for reading only";
    errno = EROFS;
    return nullptr;
  }
  std::string mapped;
  if (!map_path(game_path, mapped)) {
    reason = kLeavesTheTree;
    errno = EACCES;
    return nullptr;
  }
  struct stat st {};
  if (::stat(mapped.c_str(), &st) == 0 && (reason = kind_refusal(st.st_mode))) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    return nullptr;
  }
  // Something put in the file's place since that look may still be a FIFO:
  // an open that does not wait, and the same look at what was opened.
  const int fd = ::open(mapped.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = missing_reason(mapped.c_str(), errno);
    return nullptr;
  }
  if (::fstat(fd, &st) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) {
    reason = std::strerror(errno);
  } else if ((reason = kind_refusal(st.st_mode))) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
  } else if (FILE* f = ::fdopen(fd, mode)) {
    return f;
  } else {
    reason = std::strerror(errno);
  }
  const int error = errno;
  ::close(fd);
  errno = error;
  return nullptr;
}

FILE* mox_fopen_regular(const char* game_path) { return mox_fopen(game_path, "rb"); }

const char* file_open_refusal(const char* game_path) {
  const char* why = nullptr;
  FILE* f = mox_fopen(game_path, "rb", &why);
  if (!f) return why ? why : "it cannot be opened";
  std::fclose(f);
  return nullptr;
}
