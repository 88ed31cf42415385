#include "common/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>

#include "common/path_map.h"

namespace {

// The folder's path with every link followed, "" when it cannot be told.
std::string real_folder(const char* path) {
  char* real = ::realpath(path, nullptr);
  if (!real) return {};
  std::string out(real);
  std::free(real);
  return out;
}

bool inside(const std::string& folder, const std::string& tree) {
  if (tree == "/") return true;
  return folder.compare(0, tree.size(), tree) == 0 && (folder.size() == tree.size() || folder[tree.size()] == '/');
}

// Eight letters for a new file's name. Exclusive creation is what keeps
// anything from standing in its place; the letters only make a collision rare.
std::string fresh_letters() {
  static std::mt19937_64 generator = [] {
    std::seed_seq seed{static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
                       static_cast<uint64_t>(::getpid()), static_cast<uint64_t>(std::random_device{}())};
    return std::mt19937_64(seed);
  }();
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string out(8, 'a');
  for (char& c : out) c = kLetters[generator() % (sizeof kLetters - 1)];
  return out;
}

}  // namespace

file_write::file_write(const char* game_path, unsigned mode, bool durable) : durable_(durable) {
  std::string mapped;
  if (!map_path(game_path, mapped, true)) {
    fail("the path leaves the game folder or is too long");
    return;
  }
  const std::string tree = real_folder(".");
  if (tree.empty()) {
    fail_errno();
    return;
  }
  // A link at the target's name whose file lies in the tree is written
  // through: the owner's file takes the bytes and the link stays. Any other
  // link is replaced, and what it points at stays as it was. A file the game
  // keeps to itself is never written through a link: whatever stands at its
  // name is the game's to replace, and the file a link there leads to is not.
  const bool owners = mode == kOwnersMode;
  struct stat st;
  if (owners && ::lstat(mapped.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    const std::string target = real_folder(mapped.c_str());
    if (!target.empty() && inside(target, tree)) mapped = target;
  }
  const size_t slash = mapped.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : mapped.substr(0, slash);
  name_ = slash == std::string::npos ? mapped : mapped.substr(slash + 1);

  const std::string real = real_folder(folder.empty() ? "/" : folder.c_str());
  if (real.empty()) {
    fail_errno();
    return;
  }
  if (!inside(real, tree)) {
    fail("its folder leads out of the game folder");
    return;
  }
  folder_ = real;
  dir_fd_ = ::open(real.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir_fd_ < 0) {
    fail_errno();
    return;
  }
  // Only a file is replaced, and a player's file keeps what its owner gave
  // it: one the writer may not write is refused as opening it for writing
  // would be, and the new file takes the old one's permission bits.
  const bool existing = ::fstatat(dir_fd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (existing && !S_ISLNK(st.st_mode)) {
    if (const char* refusal = special_file_refusal((real + "/" + name_).c_str())) {
      fail(refusal);
      return;
    }
    if (owners && ::faccessat(dir_fd_, name_.c_str(), W_OK, AT_EACCESS) != 0) {
      fail_errno();
      return;
    }
  }
  const bool keep_mode = owners && existing && S_ISREG(st.st_mode);
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    fresh_ = name_ + "." + fresh_letters() + ".new";
    fd_ = ::openat(dir_fd_, fresh_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   owners ? 0666 : mode);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    fresh_.clear();
    fail_errno();
    return;
  }
  if (keep_mode && ::fchmod(fd_, st.st_mode & 07777) != 0) fail_errno();
}

file_write::~file_write() { discard(); }

bool file_write::write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd_, p, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      fail_errno();
      return false;
    }
    p += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool file_write::commit() {
  if (fd_ < 0 || failed_) {
    if (!failed_) fail("nothing to write");
    discard();
    return false;
  }
  const bool synced = !durable_ || ::fsync(fd_) == 0;
  if (!synced) fail_errno();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && !failed_) fail_errno();
  if (!failed_ && ::renameat(dir_fd_, fresh_.c_str(), dir_fd_, name_.c_str()) != 0) fail_errno();
  if (failed_) {
    discard();
    return false;
  }
  fresh_.clear();
  if (durable_) ::fsync(dir_fd_);  // the new name reaches the disk too
  path_map_forget_folder(folder_.c_str());
  discard();
  return true;
}

void file_write::fail(const char* why) {
  failed_ = true;
  error_ = why;
}

void file_write::fail_errno() { fail(std::strerror(errno)); }

void file_write::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (dir_fd_ >= 0) {
    if (!fresh_.empty()) {
      ::unlinkat(dir_fd_, fresh_.c_str(), 0);
      path_map_forget_folder(folder_.c_str());
    }
    ::close(dir_fd_);
  }
  dir_fd_ = -1;
  fresh_.clear();
}

namespace {

bool write_whole(file_write& out, std::string_view bytes, std::string* why) {
  const bool ok = out.write(bytes) && out.commit();
  if (!ok && why) *why = out.error();
  return ok;
}

}  // namespace

bool file_write_all(const char* game_path, std::string_view bytes, std::string* why) {
  file_write out(game_path);
  return write_whole(out, bytes, why);
}

bool file_write_own(const char* game_path, std::string_view bytes, std::string* why) {
  file_write out(game_path, 0600, false);
  return write_whole(out, bytes, why);
}
