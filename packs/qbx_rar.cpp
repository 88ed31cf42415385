// The one file that speaks to the UnRAR library (its header defines HANDLE,
// UINT and LPARAM as macros, so it stays out of every other file).
#include "packs/qbx_rar.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unrar/dll.hpp>

#include "common/file_write.h"
#include "common/path_map.h"
#include "common/text_utils.h"
#include "packs/qbx_names.h"
#include "packs/qbx_procs.h"

namespace {

// Where the data callback puts unpacked bytes while capture is on: a memory
// block sized from the entry's header, the scratch file, or both. The data
// may never run past what the header promised.
struct capture {
  bool on = false;
  unsigned char* buf = nullptr;
  file_write* file = nullptr;
  uint64_t expected = 0;
  uint64_t pos = 0;
  bool overflow = false;
  bool write_failed = false;
};

// UnRAR stops unpacking when the data callback answers -1.
constexpr int kStopUnpacking = -1;

int CALLBACK qbx_rar_callback(UINT msg, LPARAM user, LPARAM p1, LPARAM p2) {
  auto* cap = reinterpret_cast<capture*>(user);
  if (msg == UCM_PROCESSDATA && cap && cap->on && p2 > 0) {
    const auto* block = reinterpret_cast<const unsigned char*>(p1);
    const auto n = static_cast<uint64_t>(p2);
    if (n > cap->expected - cap->pos) {
      cap->overflow = true;  // more data than the header promised
      return kStopUnpacking;
    }
    if (cap->buf) std::memcpy(cap->buf + cap->pos, block, n);
    if (cap->file && !cap->file->write(block, n)) {
      cap->write_failed = true;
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
};

// Walks the headers up to the entry called `name`. Returns 1 positioned at
// that entry, 0 when the pack does not hold it, or a negative UnRAR error
// code when the headers could not be read.
int seek_entry(rar_archive& arc, const char* name, RARHeaderDataEx& header) {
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
  static RARHeaderDataEx header;  // large; one caller at a time
  while (arc.next(header) == ERAR_SUCCESS) {
    visit(header.FileName);
    if (arc.process(RAR_SKIP) != ERAR_SUCCESS) return;
  }
}

uint64_t unpacked_size(const RARHeaderDataEx& header) {
  return uint64_t{header.UnpSizeHigh} << 32 | header.UnpSize;
}

// The one cap of unpacked entries, checked on the header before any work.
bool within_entry_limit(const RARHeaderDataEx& header, const char* verb, const char* name, const char* pack) {
  const uint64_t size = unpacked_size(header);
  if (size <= qbx_file_limit) return true;
  qbx_output("ERROR: Cannot %s %s from %s: it unpacks to %llu bytes, more than the %llu MiB a game file may hold.",
             verb, name, pack, static_cast<unsigned long long>(size),
             static_cast<unsigned long long>(qbx_file_limit >> 20));
  return false;
}

// Why an unpacking that did not deliver the whole entry failed.
const char* unpack_failure(int result, const capture& cap, const char* write_failure) {
  if (cap.write_failed) return write_failure;
  if (cap.overflow || (result == ERAR_SUCCESS && cap.pos != cap.expected)) return "size differs from its header";
  return rar_error_text(result);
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
    int r = arc.next(header);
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
  static RARHeaderDataEx header;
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
  static RARHeaderDataEx header;
  if (seek_entry(arc, name, header) != 1 || unpacked_size(header) > INT_MAX) return -1;
  return static_cast<int>(unpacked_size(header));
}

unsigned char* qbx_rar_unpack(const char* pack, const char* name, int* size) {
  *size = 0;
  capture cap;
  rar_archive arc(pack, RAR_OM_EXTRACT, &cap);
  if (!arc.is_open()) return nullptr;
  static RARHeaderDataEx header;
  const int found = seek_entry(arc, name, header);
  if (found < 0) qbx_output("ERROR: Cannot read %s from %s: %s.", name, pack, rar_error_text(-found));
  if (found != 1 || !within_entry_limit(header, "read", name, pack)) return nullptr;
  // The block is sized from the header, so the data lands in place once.
  cap.expected = unpacked_size(header);
  cap.buf = static_cast<unsigned char*>(std::malloc(cap.expected ? cap.expected : 1));
  if (!cap.buf) {
    qbx_output("ERROR: Cannot read %s from %s: %s.", name, pack, rar_error_text(ERAR_NO_MEMORY));
    return nullptr;
  }
  cap.on = true;
  const int r = arc.process(RAR_TEST);
  cap.on = false;
  if (r != ERAR_SUCCESS || cap.overflow || cap.pos != cap.expected) {
    qbx_output("ERROR: Cannot read %s from %s: %s.", name, pack, unpack_failure(r, cap, ""));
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
  static RARHeaderDataEx header;
  const int found = seek_entry(arc, name, header);
  if (found < 0) qbx_output("ERROR: Cannot extract %s from %s: %s.", name, pack, rar_error_text(-found));
  if (found != 1 || !within_entry_limit(header, "extract", name, pack)) return 0;
  // The library writes the scratch file itself, rather than letting UnRAR
  // make it: readable by its owner only, and never through a link.
  file_write scratch(qbx_scratch_file, 0600, false);
  if (!scratch.is_open()) {
    qbx_output("ERROR: Cannot write the scratch file %s: %s.", qbx_scratch_file, scratch.error());
    return 0;
  }
  cap.expected = unpacked_size(header);
  cap.file = &scratch;
  cap.on = true;
  const int r = arc.process(RAR_TEST);
  cap.on = false;
  const bool unpacked = r == ERAR_SUCCESS && !cap.overflow && cap.pos == cap.expected;
  if (unpacked && scratch.commit()) return 1;
  const std::string write_failure = std::string("cannot write the scratch file: ") + scratch.error();
  qbx_output("ERROR: Cannot extract %s from %s: %s.", name, pack,
             unpacked ? write_failure.c_str() : unpack_failure(r, cap, write_failure.c_str()));
  // No part of the entry is left where a reader could take it for the whole.
  file_clear(qbx_scratch_file);
  return 0;
}
