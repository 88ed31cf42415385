#include "common/path_map.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/paths/path_index.h"

namespace {

constexpr size_t kMaxPath = 4096;
constexpr const char* kLeavesTheTree = "the path leaves the game folder or is too long";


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

// map_path, also telling what stands at the path's end as its folder's
// listing tells it: missing when nothing there has the name.
bool resolve(const char* game_path, std::string& out, const char* root, entry_kind& last) {
  out.clear();
  last = entry_kind::unknown;
  if (!game_path) return false;
  std::vector<std::string_view> parts;
  if (!split_components(game_path, parts)) return false;

  std::string path = (root && *root) ? std::string(root) : std::string();
  if (!path.empty() && path.back() != '/') path += '/';

  std::string found;
  bool missing = false;  // a folder on the way is not there: nor is anything below it
  for (size_t i = 0; i < parts.size(); ++i) {
    entry_kind kind = entry_kind::missing;
    std::string folder = path;
    if (!folder.empty() && folder.back() == '/' && folder.size() > 1) folder.pop_back();
    if (!missing && path_index_find(folder, parts[i], found, kind)) {
      if (kind == entry_kind::missing) {
        // Nothing matches: keep the given spelling (a file being created, or
        // a missing file that will simply fail to open).
        missing = true;
        path.append(parts[i]);
      } else {
        path += found;
      }
    } else if (!missing) {
      // A folder that cannot be listed may still be passed through by the
      // exact name; what stands there is told when it is opened.
      path.append(parts[i]);
      kind = entry_kind::unknown;
    } else {
      path.append(parts[i]);
    }
    last = missing ? entry_kind::missing : kind;
    if (i + 1 < parts.size()) path += '/';
    if (path.size() >= kMaxPath) {
      out.clear();
      return false;
    }
  }
  out = std::move(path);
  return true;
}

}  // namespace

bool map_path(const char* game_path, std::string& out, bool creating, const char* root) {
  entry_kind ignored;
  (void)creating;  // an existing entry is reused whatever its case; a new one keeps its name
  return resolve(game_path, out, root, ignored);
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
  entry_kind kind;
  if (!resolve(game_path, mapped, nullptr, kind)) return kLeavesTheTree;
  if (kind == entry_kind::missing || kind == entry_kind::file) return nullptr;
  return special_file_refusal(mapped.c_str());
}

bool game_file_readable(const char* game_path) {
  std::string mapped;
  entry_kind kind;
  if (!resolve(game_path, mapped, nullptr, kind) || kind == entry_kind::missing) return false;
  struct stat st;
  if (kind != entry_kind::file && (::stat(mapped.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) return false;
  return ::faccessat(AT_FDCWD, mapped.c_str(), R_OK, AT_EACCESS) == 0;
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
  entry_kind kind;
  if (!resolve(game_path, mapped, nullptr, kind)) {
    reason = kLeavesTheTree;
    errno = EACCES;
    return nullptr;
  }
  if (kind == entry_kind::missing) {
    reason = "no such file";
    errno = ENOENT;
    return nullptr;
  }
  // A name its folder lists as a file is no link: only anything else is
  // looked at before it is opened.
  struct stat st {};
  if (kind != entry_kind::file && ::stat(mapped.c_str(), &st) == 0 && (reason = kind_refusal(st.st_mode))) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    return nullptr;
  }
  // Something put in the file's place since that look may still be a FIFO:
  // an open that does not wait, and the same look at what was opened.
  const int fd = ::open(mapped.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  path_index_count_open();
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

void path_map_forget_folder(const char* folder) { path_index_forget(folder); }

path_map_counts path_map_count() {
  path_map_counts c;
  c.folder_reads = path_index_folder_reads();
  c.file_opens = path_index_file_opens();
  return c;
}
