// The one file that speaks to the UnRAR library (its header defines HANDLE,
// UINT and LPARAM as macros, so it stays out of every other file).
#include "packs/qbx_rar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unrar/dll.hpp>

#include "common/path_map.h"
#include "packs/qbx_names.h"
#include "packs/qbx_procs.h"

namespace {

// Where the data callback puts unpacked bytes while capture is on: a memory
// block of fixed capacity, the scratch file, or both.
struct capture {
  bool on = false;
  unsigned char* buf = nullptr;
  size_t capacity = 0;
  size_t pos = 0;
  bool overflow = false;
  int fd = -1;
  bool write_failed = false;
};

bool write_all(int fd, const unsigned char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

int CALLBACK qbx_rar_callback(UINT msg, LPARAM user, LPARAM p1, LPARAM p2) {
  auto* cap = reinterpret_cast<capture*>(user);
  if (msg == UCM_PROCESSDATA && cap && cap->on && p2 > 0) {
    const auto* block = reinterpret_cast<const unsigned char*>(p1);
    const auto n = static_cast<size_t>(p2);
    if (cap->buf) {
      if (n > cap->capacity - cap->pos) {
        cap->overflow = true;  // more data than the header promised: never past the block
      } else {
        std::memcpy(cap->buf + cap->pos, block, n);
        cap->pos += n;
      }
    }
    if (cap->fd >= 0 && !cap->write_failed && !write_all(cap->fd, block, n)) cap->write_failed = true;
  } else if (msg == UCM_NEEDPASSWORD && p1 && p2 > 0) {
    auto* out = reinterpret_cast<char*>(p1);
    const auto room = static_cast<size_t>(p2);
    std::strncpy(out, qbx_password, room - 1);
    out[room - 1] = '\0';
  }
  return 0;
}

const char* rar_error_text(int code) {
  switch (code) {
    case ERAR_NO_MEMORY: return "out of memory";
    case ERAR_BAD_DATA: return "data damaged (CRC error)";
    case ERAR_BAD_ARCHIVE: return "not a valid pack";
    case ERAR_UNKNOWN_FORMAT: return "unknown pack format";
    case ERAR_EOPEN: return "cannot open";
    case ERAR_EREAD: return "read error (truncated pack?)";
    case ERAR_MISSING_PASSWORD: return "password needed";
    case ERAR_BAD_PASSWORD: return "wrong password";
    case ERAR_END_ARCHIVE: return "unexpected end of pack";
    default: return "unpacking failed";
  }
}

// An archive opened for one routine and closed when it goes out of scope.
class rar_archive {
 public:
  rar_archive(const char* pack, unsigned mode, capture* cap) {
    std::string mapped;
    if (!map_path(pack, mapped)) {
      open_result_ = ERAR_EOPEN;
      return;
    }
    static char comment[16384];
    RAROpenArchiveDataEx data{};
    data.ArcName = mapped.data();
    data.OpenMode = mode;
    data.CmtBuf = comment;
    data.CmtBufSize = sizeof comment;
    handle_ = RAROpenArchiveEx(&data);
    open_result_ = static_cast<int>(data.OpenResult);
    if (handle_ && open_result_ == ERAR_SUCCESS) {
      RARSetCallback(handle_, qbx_rar_callback, reinterpret_cast<LPARAM>(cap));
    } else {
      if (open_result_ == ERAR_SUCCESS) open_result_ = ERAR_EOPEN;
      close();
    }
  }
  ~rar_archive() { close(); }
  rar_archive(const rar_archive&) = delete;
  rar_archive& operator=(const rar_archive&) = delete;

  bool is_open() const { return handle_ != nullptr; }
  int open_result() const { return open_result_; }

  // Reads the next header; its name comes back as a game path.
  int next(RARHeaderData& header) {
    int r = RARReadHeader(handle_, &header);
    if (r == ERAR_SUCCESS) qbx_to_game_path(header.FileName);
    return r;
  }
  int next_ex(RARHeaderDataEx& header) { return RARReadHeaderEx(handle_, &header); }
  int process(int operation) { return RARProcessFile(handle_, operation, nullptr, nullptr); }

 private:
  void close() {
    if (handle_) RARCloseArchive(handle_);
    handle_ = nullptr;
  }
  HANDLE handle_ = nullptr;
  int open_result_ = ERAR_SUCCESS;
};

// Walks the headers up to the entry called `name`. Returns 1 positioned at
// that entry, 0 when the pack does not hold it, or a negative UnRAR error
// code when the headers could not be read.
int seek_entry(rar_archive& arc, const char* name, RARHeaderData& header) {
  for (;;) {
    int r = arc.next(header);
    if (r == ERAR_END_ARCHIVE) return 0;
    if (r != ERAR_SUCCESS) return -r;
    if (qbx_name_equal(header.FileName, name)) return 1;
    r = arc.process(RAR_SKIP);
    if (r != ERAR_SUCCESS) return -r;
  }
}

// Calls `visit` with every entry name until the end or an unreadable header.
template <typename Visit>
void for_each_entry(const char* pack, Visit visit) {
  rar_archive arc(pack, RAR_OM_EXTRACT, nullptr);
  if (!arc.is_open()) return;
  RARHeaderData header{};
  while (arc.next(header) == ERAR_SUCCESS) {
    visit(header.FileName);
    if (arc.process(RAR_SKIP) != ERAR_SUCCESS) return;
  }
}

// Opens the scratch file empty, readable and writable by its owner only.
int open_scratch() {
  std::string mapped;
  if (!map_path(qbx_scratch_file, mapped, true)) return -1;
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(mapped.c_str(), flags, 0600);
  if (fd < 0 && errno == EACCES) {
    // A scratch file made read-only by something else: start a new one.
    ::unlink(mapped.c_str());
    fd = ::open(mapped.c_str(), flags | O_EXCL, 0600);
  }
  if (fd >= 0) ::fchmod(fd, 0600);
  return fd;
}

}  // namespace

int qbx_rar_count(const char* pack) {
  rar_archive arc(pack, RAR_OM_LIST, nullptr);
  if (!arc.is_open()) {
    qbx_output("ERROR: Cannot open pack %s: %s.", pack, rar_error_text(arc.open_result()));
    return 0;
  }
  static RARHeaderDataEx header;  // large; one caller at a time
  int count = 0;
  for (;;) {
    int r = arc.next_ex(header);
    if (r == ERAR_SUCCESS) {
      ++count;
      r = arc.process(RAR_SKIP);
    }
    if (r == ERAR_END_ARCHIVE) break;
    if (r != ERAR_SUCCESS) {
      qbx_output("ERROR: Pack %s is unreadable after %i entries: %s.", pack, count, rar_error_text(r));
      break;
    }
  }
  return count;
}

int qbx_rar_exists(const char* pack, const char* name) {
  rar_archive arc(pack, RAR_OM_EXTRACT, nullptr);
  if (!arc.is_open()) return 0;
  RARHeaderData header{};
  return seek_entry(arc, name, header) == 1 ? 1 : 0;
}

std::vector<std::string> qbx_rar_listmatching(const char* pack, const char* folder_text,
                                              const char* extension_text) {
  std::vector<std::string> names;
  for_each_entry(pack, [&](const char* entry) {
    if (std::strstr(entry, folder_text) && std::strstr(entry, extension_text)) names.emplace_back(entry);
  });
  return names;
}

int qbx_rar_printprefix(const char* pack, const char* prefix) {
  int printed = 0;
  for_each_entry(pack, [&](const char* entry) {
    if (str_has_prefix(entry, prefix)) {
      qbx_output(" %s", entry);
      ++printed;
    }
  });
  return printed;
}

int qbx_rar_entrysize(const char* pack, const char* name) {
  rar_archive arc(pack, RAR_OM_EXTRACT, nullptr);
  if (!arc.is_open()) return -1;
  RARHeaderData header{};
  if (seek_entry(arc, name, header) != 1 || header.UnpSize > INT_MAX) return -1;
  return static_cast<int>(header.UnpSize);
}

unsigned char* qbx_rar_unpack(const char* pack, const char* name, int* size) {
  *size = 0;
  capture cap;
  rar_archive arc(pack, RAR_OM_EXTRACT, &cap);
  if (!arc.is_open()) return nullptr;
  RARHeaderData header{};
  const int found = seek_entry(arc, name, header);
  if (found < 0) qbx_output("ERROR: Cannot read %s from %s: %s.", name, pack, rar_error_text(-found));
  if (found != 1) return nullptr;
  if (header.UnpSize > static_cast<unsigned>(qbx_capture_limit)) {
    qbx_output("ERROR: Cannot read %s from %s: larger than %i bytes.", name, pack, qbx_capture_limit);
    return nullptr;
  }
  // The block is sized from the header, so the data lands in place once.
  cap.capacity = header.UnpSize;
  cap.buf = static_cast<unsigned char*>(std::malloc(cap.capacity ? cap.capacity : 1));
  if (!cap.buf) {
    qbx_output("ERROR: Cannot read %s from %s: %s.", name, pack, rar_error_text(ERAR_NO_MEMORY));
    return nullptr;
  }
  cap.on = true;
  const int r = arc.process(RAR_TEST);
  cap.on = false;
  if (r != ERAR_SUCCESS || cap.overflow || cap.pos != cap.capacity) {
    qbx_output("ERROR: Cannot read %s from %s: %s.", name, pack,
               r != ERAR_SUCCESS ? rar_error_text(r) : "size differs from its header");
    std::free(cap.buf);
    return nullptr;
  }
  *size = static_cast<int>(cap.pos);
  return cap.buf;
}

int qbx_rar_extract(const char* pack, const char* name) {
  capture cap;
  rar_archive arc(pack, RAR_OM_EXTRACT, &cap);
  if (!arc.is_open()) return 0;
  RARHeaderData header{};
  const int found = seek_entry(arc, name, header);
  if (found < 0) qbx_output("ERROR: Cannot extract %s from %s: %s.", name, pack, rar_error_text(-found));
  if (found != 1) return 0;
  // The library writes the scratch file itself (rather than letting UnRAR
  // create it) so that it keeps its owner-only mode and is never a link.
  cap.fd = open_scratch();
  if (cap.fd < 0) {
    qbx_output("ERROR: Cannot write the scratch file %s.", qbx_scratch_file);
    return 0;
  }
  cap.on = true;
  const int r = arc.process(RAR_TEST);
  cap.on = false;
  const bool ok = r == ERAR_SUCCESS && !cap.write_failed;
  if (!ok) {
    qbx_output("ERROR: Cannot extract %s from %s: %s.", name, pack,
               r != ERAR_SUCCESS ? rar_error_text(r) : "cannot write the scratch file");
    if (::ftruncate(cap.fd, 0) != 0) qbx_output("ERROR: Cannot empty the scratch file %s.", qbx_scratch_file);
  }
  ::close(cap.fd);
  return ok ? 1 : 0;
}
