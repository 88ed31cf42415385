// The one file that speaks to the UnRAR library (its header defines HANDLE,
// UINT and LPARAM as macros, so it stays out of every other file).
#include "packs/qbx_rar.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unrar/dll.hpp>

#include "common/file_write.h"
#include "common/helper_process.h"
#include "common/path_map.h"
#include "common/text_utils.h"
#include "packs/qbx_names.h"
#include "packs/qbx_procs.h"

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
// `pack` is a game path, or with `real_path` a path on this machine.
class rar_archive {
 public:
  rar_archive(const char* pack, unsigned mode, capture* cap, bool real_path = false) {
    std::string mapped = real_path ? std::string(pack) : std::string();
    if (!real_path && !map_path(pack, mapped)) {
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

const char* unpack_failure(int code) {
  switch (code) {
    case qbx_unpack_size_differs: return "size differs from its header";
    case qbx_unpack_write_failed: return "cannot write the scratch file";
    default: return code >= 10 && code < 100 ? rar_error_text(code) : "damaged data stopped the unpacker";
  }
}

// The helper program beside this library, started at the first unpacking
// and kept for the next ones.
helper_process& unpacker() {
  static helper_process helper(helper_folder_of(reinterpret_cast<const void*>(&qbx_rar_unpack)) + "/qbx_unpack");
  return helper;
}

void print_too_large(const char* verb, const char* name, const char* pack, uint64_t size) {
  qbx_output("ERROR: Cannot %s %s from %s: it unpacks to %llu bytes, more than the %llu MiB a game file may hold.",
             verb, name, pack, static_cast<unsigned long long>(size),
             static_cast<unsigned long long>(qbx_file_limit >> 20));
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

bool qbx_unpack_entry(const char* pack, const char* name, int fd) {
  const auto reply = [fd](int32_t code, uint64_t size) {
    return helper_send(fd, &code, sizeof code) && helper_send(fd, &size, sizeof size);
  };
  capture cap;
  rar_archive arc(pack, RAR_OM_EXTRACT, &cap, true);
  if (!arc.is_open()) return reply(qbx_unpack_not_found, 0);
  static RARHeaderDataEx header;
  const int found = seek_entry(arc, name, header);
  if (found < 0) return reply(-found, 0);
  if (found == 0) return reply(qbx_unpack_not_found, 0);
  cap.expected = unpacked_size(header);
  if (cap.expected > qbx_file_limit) return reply(qbx_unpack_too_large, cap.expected);
  if (!reply(qbx_unpack_sending, cap.expected)) return false;
  cap.sink = [fd](const unsigned char* p, size_t n) {
    const auto length = static_cast<uint32_t>(n);
    return helper_send(fd, &length, sizeof length) && helper_send(fd, p, n);
  };
  cap.on = true;
  const int r = arc.process(RAR_TEST);
  int32_t result = qbx_unpack_size_differs;
  if (cap.sink_failed) return false;
  if (!cap.overflow) result = r != ERAR_SUCCESS ? r : (cap.pos == cap.expected ? qbx_unpacked : qbx_unpack_size_differs);
  const uint32_t end = 0;
  return helper_send(fd, &end, sizeof end) && helper_send(fd, &result, sizeof result);
}


namespace {

using byte_sink = std::function<bool(const unsigned char*, size_t)>;

// How an entry came from the helper.
struct fetched {
  int32_t code = -1;  // the helper's code; -1 when its reply broke off
  uint64_t size = 0;  // the unpacked size from the entry's header
  bool started = true;
  bool no_memory = false;
};

// Asks the helper for the entry. `prepare` is called with the size once the
// data is coming (false: it cannot be taken); `sink` takes the data.
fetched fetch_entry(const char* pack, const char* name, const std::function<bool(uint64_t)>& prepare,
                    const byte_sink& sink) {
  fetched out;
  // The helper keeps the folder it started in: it gets the pack's whole path.
  std::string mapped;
  if (!map_path(pack, mapped)) {
    out.code = qbx_unpack_not_found;
    return out;
  }
  const std::string whole = std::filesystem::absolute(mapped).string();
  std::string request = whole + '\0' + name + '\0' + qbx_password + '\0';
  const auto answer = unpacker().ask(request, [&](int fd) {
    int32_t code;
    if (!helper_receive(fd, &code, sizeof code) || !helper_receive(fd, &out.size, sizeof out.size)) return false;
    if (code != qbx_unpack_sending) {
      out.code = code;
      return true;
    }
    if (out.size > qbx_file_limit) return false;  // the helper never sends that much
    if (!prepare(out.size)) return !(out.no_memory = true);
    static unsigned char block[1 << 16];
    uint64_t got = 0;
    bool kept = true;
    for (uint32_t length; helper_receive(fd, &length, sizeof length);) {
      if (length == 0) {
        if (!helper_receive(fd, &out.code, sizeof out.code)) return false;
        if (out.code == qbx_unpacked && got != out.size) out.code = qbx_unpack_size_differs;
        if (out.code == qbx_unpacked && !kept) out.code = qbx_unpack_write_failed;
        return true;
      }
      if (length > out.size - got) return false;  // more than the header promised
      for (uint32_t left = length; left > 0;) {
        const uint32_t n = left < sizeof block ? left : static_cast<uint32_t>(sizeof block);
        if (!helper_receive(fd, block, n)) return false;
        kept = kept && sink(block, n);
        left -= n;
      }
      got += length;
    }
    return false;
  });
  if (answer == helper_process::outcome::not_started) out.started = false;
  if (answer != helper_process::outcome::answered) out.code = -1;
  return out;
}

// Prints why an entry could not be had; nothing for one the pack lacks.
void report(const char* verb, const char* name, const char* pack, const fetched& f, const char* write_failure) {
  if (!f.started)
    qbx_output("ERROR: Cannot %s %s from %s: the unpacker %s could not be started.", verb, name, pack,
               unpacker().program().c_str());
  else if (f.no_memory)
    qbx_output("ERROR: Cannot %s %s from %s: %s.", verb, name, pack, rar_error_text(ERAR_NO_MEMORY));
  else if (f.code == qbx_unpack_too_large)
    print_too_large(verb, name, pack, f.size);
  else if (f.code == qbx_unpack_write_failed)
    qbx_output("ERROR: Cannot %s %s from %s: %s.", verb, name, pack, write_failure);
  else if (f.code != qbx_unpack_not_found)
    qbx_output("ERROR: Cannot %s %s from %s: %s.", verb, name, pack, unpack_failure(f.code));
}

}  // namespace

// UnRAR unpacks in the helper program: damaged data that makes it crash
// fails that one entry, not the game.
unsigned char* qbx_rar_unpack(const char* pack, const char* name, int* size) {
  *size = 0;
  unsigned char* data = nullptr;
  size_t filled = 0;
  const fetched f = fetch_entry(
      pack, name,
      [&](uint64_t declared) {
        // The block is sized from the header, so the data lands in place once.
        data = static_cast<unsigned char*>(std::malloc(declared ? declared : 1));
        return data != nullptr;
      },
      [&](const unsigned char* p, size_t n) {
        std::memcpy(data + filled, p, n);
        filled += n;
        return true;
      });
  if (f.code == qbx_unpacked) {
    *size = static_cast<int>(f.size);
    return data;
  }
  std::free(data);
  report("read", name, pack, f, "");
  return nullptr;
}

int qbx_rar_extract(const char* pack, const char* name) {
  // The library writes the scratch file itself, rather than letting UnRAR
  // make it: readable by its owner only, and never through a link.
  file_write scratch(qbx_scratch_file, 0600, false);
  if (!scratch.is_open()) {
    qbx_output("ERROR: Cannot write the scratch file %s: %s.", qbx_scratch_file, scratch.error());
    return 0;
  }
  const fetched f = fetch_entry(
      pack, name, [](uint64_t) { return true; },
      [&scratch](const unsigned char* p, size_t n) { return scratch.write(p, n); });
  if (f.code == qbx_unpacked && scratch.commit()) return 1;
  if (f.code == qbx_unpack_not_found || f.code == qbx_unpack_too_large || !f.started) {
    report("extract", name, pack, f, "");
    return 0;  // nothing was unpacked: the scratch file stays as it was
  }
  const std::string write_failure = std::string("cannot write the scratch file: ") + scratch.error();
  fetched failed = f;
  if (failed.code == qbx_unpacked) failed.code = qbx_unpack_write_failed;
  report("extract", name, pack, failed, write_failure.c_str());
  // No part of the entry is left where a reader could take it for the whole.
  file_clear(qbx_scratch_file);
  return 0;
}
