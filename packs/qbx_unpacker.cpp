// The one file that speaks to the UnRAR library (its header defines HANDLE,
// UINT and LPARAM as macros, so it stays out of every other file). It runs in
// the helper program qbx_unpack only, never in the game (qbx_unpacker.h).
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unrar/dll.hpp>

#include "common/path_map.h"
#include "packs/qbx_block_sender.h"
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
    // A pipe or a device would hold UnRAR's open for ever: only a regular
    // file is opened.
    if ((refusal_ = special_file_refusal(pack))) {
      open_result_ = ERAR_EOPEN;
      return;
    }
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
  // Why it did not open.
  const char* open_failure() const { return refusal_ ? refusal_ : rar_error_text(open_result_); }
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
  const char* refusal_ = nullptr;  // what it is, when it is no file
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

// Walks the headers up to the entry called `name`, calling `moving` after
// each entry passed over. Returns 1 positioned at that entry, 0 when the
// pack does not hold it, or the negated reason (an UnRAR error code or
// kTooLargeToPassOver) when the walk could not go on.
int seek_entry(rar_archive& arc, const char* name, RARHeaderDataEx& header, const std::function<void()>& moving) {
  for (;;) {
    int r = arc.next(header);
    if (r == ERAR_END_ARCHIVE) return 0;
    if (r != ERAR_SUCCESS) return -r;
    if (qbx_name_equal(header.FileName, name)) return 1;
    r = pass_over(arc, header);
    if (r != ERAR_SUCCESS) return -r;
    moving();
  }
}

bool send_status(helper_writer& out, qbx_result code, const char* reason = "", uint64_t size = 0) {
  return qbx_send(out, qbx_status{.code = code, .reason = reason, .size = size}) && out.flush();
}

// The status of a pack that does not open, the same for every request.
bool send_cannot_open(helper_writer& out, const rar_archive& arc) {
  return send_status(out, qbx_result::cannot_open, arc.open_failure());
}

// Every entry with its size, in archive order, then how the walk ended.
bool answer_list(const qbx_request& request, helper_writer& out) {
  rar_archive arc(request.pack.c_str(), RAR_OM_LIST, nullptr);
  if (!arc.is_open()) return send_cannot_open(out, arc);
  static RARHeaderDataEx header;  // large; one request at a time
  for (;;) {
    int r = arc.next(header);
    if (r == ERAR_SUCCESS) {
      if (!qbx_send(out, qbx_entry{.size = unpacked_size(header), .name = header.FileName})) return false;
      r = pass_over(arc, header);
    }
    if (r == ERAR_END_ARCHIVE) return send_status(out, qbx_result::done);
    if (r != ERAR_SUCCESS) return send_status(out, qbx_result::unreadable, rar_error_text(r));
  }
}

// While a walk passes over entries (in a solid pack it unpacks them), the
// library hears of it now and then, so that it can tell a long walk from a
// helper that hangs.
class progress_reporter {
 public:
  explicit progress_reporter(helper_writer& out) : out_(out) {}
  void operator()() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    qbx_send(out_, qbx_progress{});
    out_.flush();
  }

 private:
  helper_writer& out_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

bool answer_unpack(const qbx_request& request, helper_writer& out) {
  capture cap;
  rar_archive arc(request.pack.c_str(), RAR_OM_EXTRACT, &cap);
  if (!arc.is_open()) return send_cannot_open(out, arc);
  static RARHeaderDataEx header;
  progress_reporter moving(out);
  const int found = seek_entry(arc, request.name.c_str(), header, std::ref(moving));
  if (found < 0) return send_status(out, qbx_result::unreadable, rar_error_text(-found));
  if (found == 0) return send_status(out, qbx_result::not_found);
  cap.expected = unpacked_size(header);
  if (cap.expected > request.limit) return send_status(out, qbx_result::too_large, "", cap.expected);
  if (dictionary_too_large(arc, header))
    return send_status(out, qbx_result::unreadable, rar_error_text(kDictionaryTooLarge));
  if (!qbx_send(out, qbx_data_size{.size = cap.expected}) || !out.flush()) return false;
  qbx_block_sender blocks(out);
  cap.sink = [&blocks](const unsigned char* p, size_t n) { return blocks.send(p, n); };
  cap.on = true;
  const int r = arc.process(RAR_TEST);
  if (!blocks.finish() || cap.sink_failed) return false;
  if (cap.overflow || (r == ERAR_SUCCESS && cap.pos != cap.expected))
    return send_status(out, qbx_result::size_differs);
  if (r != ERAR_SUCCESS) return send_status(out, qbx_result::unreadable, rar_error_text(r));
  return send_status(out, qbx_result::done);
}

}  // namespace

bool qbx_unpacker_answer(const qbx_request& request, helper_writer& out) {
  switch (request.operation) {
    case qbx_operation::list: return answer_list(request, out);
    case qbx_operation::unpack: return answer_unpack(request, out);
  }
  return false;
}

