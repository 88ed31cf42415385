// The one file that speaks to the UnRAR library (its header defines HANDLE,
// UINT and LPARAM as macros, so it stays out of every other file). It runs in
// the helper program qbx_unpack only, never in the game (qbx_unpacker.h).
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unrar/dll.hpp>

#include "common/helper_process.h"
#include "packs/qbx_names.h"
#include "packs/qbx_procs.h"
#include "packs/qbx_rar.h"
#include "packs/qbx_unpacker.h"

namespace {

// Where the data callback hands unpacked bytes while capture is on. The data
// may never run past what the entry's header promised.
struct capture {
  bool on = false;
  std::function<bool(const unsigned char*, size_t)> sink;  // false: the bytes could not be kept
  uint64_t expected = 0;
  uint64_t pos = 0;
  bool overflow = false;
  bool sink_failed = false;
};

// UnRAR stops unpacking when the data callback answers -1.
constexpr int kStopUnpacking = -1;

// Our own reasons beside UnRAR's codes.
constexpr int kTooLargeToPassOver = 1000, kDictionaryTooLarge = 1001;

int CALLBACK qbx_rar_callback(UINT msg, LPARAM user, LPARAM p1, LPARAM p2) {
  auto* cap = reinterpret_cast<capture*>(user);
  if (msg == UCM_PROCESSDATA && cap && cap->on && p2 > 0) {
    const auto* block = reinterpret_cast<const unsigned char*>(p1);
    const auto n = static_cast<uint64_t>(p2);
    if (n > cap->expected - cap->pos) {
      cap->overflow = true;  // more data than the header promised
      return kStopUnpacking;
    }
    if (!cap->sink(block, n)) {
      cap->sink_failed = true;
      return kStopUnpacking;
    }
    cap->pos += n;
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
    case kTooLargeToPassOver: return "an entry of this solid pack is too large to pass over";
    case kDictionaryTooLarge: return "its solid pack's dictionary is larger than a game file may be";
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

// An archive opened for one request and closed when it goes out of scope.
// `pack` is a path on this machine (the library maps the game path).
class rar_archive {
 public:
  rar_archive(const char* pack, unsigned mode, capture* cap) {
    std::string path = pack;
    static char comment[16384];
    RAROpenArchiveDataEx data{};
    data.ArcName = path.data();
    data.OpenMode = mode;
    data.CmtBuf = comment;
    data.CmtBufSize = sizeof comment;
    handle_ = RAROpenArchiveEx(&data);
    open_result_ = static_cast<int>(data.OpenResult);
    solid_ = (data.Flags & ROADF_SOLID) != 0;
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
  // In a solid pack, passing over an entry unpacks it.
  bool solid() const { return solid_; }

  // Reads the next header; its name comes back as a game path.
  int next(RARHeaderDataEx& header) {
    int r = RARReadHeaderEx(handle_, &header);
    if (r == ERAR_SUCCESS) qbx_to_game_path(header.FileName);
    return r;
  }
  int process(int operation) { return RARProcessFile(handle_, operation, nullptr, nullptr); }

 private:
  void close() {
    if (handle_) RARCloseArchive(handle_);
    handle_ = nullptr;
  }
  HANDLE handle_ = nullptr;
  int open_result_ = ERAR_SUCCESS;
  bool solid_ = false;
};

uint64_t unpacked_size(const RARHeaderDataEx& header) {
  return uint64_t{header.UnpSizeHigh} << 32 | header.UnpSize;
}

// A solid pack keeps a window of its dictionary's size while it unpacks.
bool dictionary_too_large(const rar_archive& arc, const RARHeaderDataEx& header) {
  return arc.solid() && uint64_t{header.DictSize} * 1024 > qbx_file_limit;
}

// Passes over the entry whose header was just read. UnRAR's result, or
// kTooLargeToPassOver for an entry a solid pack would have to unpack beyond
// the cap.
int pass_over(rar_archive& arc, const RARHeaderDataEx& header) {
  if (arc.solid() && (unpacked_size(header) > qbx_file_limit || dictionary_too_large(arc, header)))
    return kTooLargeToPassOver;
  return arc.process(RAR_SKIP);
}

// Walks the headers up to the entry called `name`. Returns 1 positioned at
// that entry, 0 when the pack does not hold it, or the negated reason (an
// UnRAR error code or kTooLargeToPassOver) when the walk could not go on.
int seek_entry(rar_archive& arc, const char* name, RARHeaderDataEx& header) {
  for (;;) {
    int r = arc.next(header);
    if (r == ERAR_END_ARCHIVE) return 0;
    if (r != ERAR_SUCCESS) return -r;
    if (qbx_name_equal(header.FileName, name)) return 1;
    r = pass_over(arc, header);
    if (r != ERAR_SUCCESS) return -r;
  }
}

// A reply on the helper's output; after a failed write nothing more is sent.
class reply {
 public:
  explicit reply(int fd) : fd_(fd) {}
  reply& i32(int32_t v) { return bytes(&v, sizeof v); }
  reply& u32(uint32_t v) { return bytes(&v, sizeof v); }
  reply& u64(uint64_t v) { return bytes(&v, sizeof v); }
  reply& text(const char* t) { return bytes(t, std::strlen(t) + 1); }
  reply& code(int32_t c, const char* reason = "") { return i32(c).text(reason); }
  reply& bytes(const void* p, size_t n) {
    ok_ = ok_ && helper_send(fd_, p, n);
    return *this;
  }
  bool ok() const { return ok_; }

 private:
  int fd_;
  bool ok_ = true;
};

// The code and reason of a failed walk: UnRAR's error or our own.
reply& walk_failure(reply& out, int r) { return out.code(qbx_unreadable, rar_error_text(r)); }

bool answer_count(const char* pack, reply& out) {
  rar_archive arc(pack, RAR_OM_LIST, nullptr);
  if (!arc.is_open()) return out.code(qbx_cannot_open, rar_error_text(arc.open_result())).i32(0).ok();
  static RARHeaderDataEx header;  // large; one request at a time
  int32_t count = 0;
  for (;;) {
    int r = arc.next(header);
    if (r == ERAR_SUCCESS) {
      ++count;
      r = pass_over(arc, header);
    }
    if (r == ERAR_END_ARCHIVE) return out.code(qbx_done).i32(count).ok();
    if (r != ERAR_SUCCESS) return walk_failure(out, r).i32(count).ok();
  }
}

bool answer_names(const char* pack, reply& out) {
  std::string names;
  uint32_t count = 0;
  rar_archive arc(pack, RAR_OM_EXTRACT, nullptr);
  static RARHeaderDataEx header;
  // A pack that does not open, or a walk that stops, lists what was read.
  while (arc.is_open() && arc.next(header) == ERAR_SUCCESS) {
    names.append(header.FileName).push_back('\0');
    ++count;
    if (pass_over(arc, header) != ERAR_SUCCESS) break;
  }
  return out.code(qbx_done).u32(count).bytes(names.data(), names.size()).ok();
}

bool answer_find(const char* pack, const char* name, reply& out) {
  rar_archive arc(pack, RAR_OM_EXTRACT, nullptr);
  if (!arc.is_open()) return out.code(qbx_not_found).ok();
  static RARHeaderDataEx header;
  const int found = seek_entry(arc, name, header);
  if (found < 0) return walk_failure(out, -found).ok();
  if (found == 0) return out.code(qbx_not_found).ok();
  return out.code(qbx_done).u64(unpacked_size(header)).ok();
}

bool answer_unpack(const char* pack, const char* name, reply& out) {
  capture cap;
  rar_archive arc(pack, RAR_OM_EXTRACT, &cap);
  if (!arc.is_open()) return out.code(qbx_not_found).ok();
  static RARHeaderDataEx header;
  const int found = seek_entry(arc, name, header);
  if (found < 0) return walk_failure(out, -found).ok();
  if (found == 0) return out.code(qbx_not_found).ok();
  cap.expected = unpacked_size(header);
  if (cap.expected > qbx_file_limit) return out.code(qbx_too_large).u64(cap.expected).ok();
  if (dictionary_too_large(arc, header)) return out.code(qbx_unreadable, rar_error_text(kDictionaryTooLarge)).ok();
  if (!out.code(qbx_sending).u64(cap.expected).ok()) return false;
  cap.sink = [&out](const unsigned char* p, size_t n) { return out.u32(static_cast<uint32_t>(n)).bytes(p, n).ok(); };
  cap.on = true;
  const int r = arc.process(RAR_TEST);
  if (cap.sink_failed) return false;
  out.u32(0);
  if (cap.overflow || (r == ERAR_SUCCESS && cap.pos != cap.expected)) return out.code(qbx_size_differs).ok();
  if (r != ERAR_SUCCESS) return walk_failure(out, r).ok();
  return out.code(qbx_done).ok();
}

}  // namespace

bool qbx_unpacker_answer(char operation, const char* pack, const char* name, int fd) {
  reply out(fd);
  switch (operation) {
    case qbx_op_count: return answer_count(pack, out);
    case qbx_op_names: return answer_names(pack, out);
    case qbx_op_find: return answer_find(pack, name, out);
    case qbx_op_unpack: return answer_unpack(pack, name, out);
    default: return false;
  }
}
