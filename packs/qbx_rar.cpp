// Pack access for the library. What a pack holds is asked of the helper
// program qbx_unpack (qbx_protocol.h) once, when the packs are found, and
// kept (qbx_index.h); lookups and listings are answered from that, and only
// unpacking an entry the pack holds asks the helper again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>

#include "common/file_write.h"
#include "common/helper_process.h"
#include "common/path_map.h"
#include "common/text_utils.h"
#include "packs/qbx_index.h"
#include "packs/qbx_names.h"
#include "packs/qbx_procs.h"
#include "packs/qbx_protocol.h"
#include "packs/qbx_rar.h"

namespace {

namespace fs = std::filesystem;

// The helper program beside this library, started at the first request and
// kept for the next ones.
helper_process& unpacker() {
  static helper_process helper(helper_folder_of(reinterpret_cast<const void*>(&qbx_rar_count)) + "/qbx_unpack",
                               qbx_unpacker_patience);
  return helper;
}

// Why a request failed, for an error line.
std::string failure(qbx_result code, const std::string& reason) {
  switch (code) {
    case qbx_result::no_helper: return "the unpacker " + unpacker().program() + " could not be started";
    case qbx_result::broke_off: return "damaged data stopped the unpacker";
    case qbx_result::timed_out:
      return "the unpacker gave no answer for " + std::to_string(qbx_unpacker_patience.count() / 1000) +
             " seconds and was stopped";
    case qbx_result::size_differs: return "size differs from its header";
    default: return reason.empty() ? "unpacking failed" : reason;
  }
}

qbx_status failed(qbx_result code, const char* reason = "") {
  qbx_status status;
  status.code = code;
  status.reason = reason;
  return status;
}

qbx_result failed_outcome(helper_process::outcome outcome) {
  switch (outcome) {
    case helper_process::outcome::not_started: return qbx_result::no_helper;
    case helper_process::outcome::timed_out: return qbx_result::timed_out;
    default: return qbx_result::broke_off;
  }
}

// Sends one request about the pack (its whole path on this machine) and
// lets `answer` read the records of the reply up to its status. The status
// comes back; a helper that failed gives a status saying how.
qbx_status ask(qbx_operation operation, const std::string& pack, const char* name,
               const std::function<bool(helper_reader&, qbx_record)>& answer, uint64_t limit = qbx_file_limit) {
  qbx_request request{
      .operation = operation, .pack = pack, .name = name, .password = qbx_password, .limit = limit};
  qbx_status status;
  const auto outcome = unpacker().ask([&](helper_writer& out) { return qbx_send(out, request); },
                                      [&](helper_reader& in) {
                                        for (qbx_record kind; qbx_receive_kind(in, kind);) {
                                          if (kind == qbx_record::status) return qbx_receive(in, status);
                                          if (!answer(in, kind)) return false;
                                        }
                                        return false;
                                      });
  std::fill(request.password.begin(), request.password.end(), '\0');
  if (outcome != helper_process::outcome::answered) status = failed(failed_outcome(outcome));
  return status;
}

// What the library knows of one pack: the entries a walk from its start
// read, and how that walk ended (done, or why it stopped: a lookup of any
// other name answers that).
struct known_pack {
  qbx_index entries;
  qbx_status ended;
  std::string path;  // its whole path on this machine when it was walked
  size_t password = 0;  // the password's hash, when a locked walk may have depended on it
  int helper_failures = 0;  // walks in a row that the helper failed
};

// The helper failed, rather than the pack.
bool helper_failed(qbx_result code) {
  return code == qbx_result::no_helper || code == qbx_result::broke_off || code == qbx_result::timed_out;
}

// A walk the helper failed is tried once more, with a new helper, at the next
// lookup; a pack that fails it twice in a row is not walked again until the
// packs are searched again.
constexpr int kWalksAHelperMayFail = 2;

// The pack's whole path on this machine, "" when it has none.
std::string on_this_machine(const char* pack) {
  std::string mapped;
  std::error_code error;
  if (!map_path(pack, mapped)) return {};
  fs::path whole = fs::absolute(mapped, error);
  return error ? std::string() : whole.string();
}

// Walks the pack in the helper and keeps what it holds; prints why the walk
// failed.
void walk(const char* pack, known_pack& known) {
  known.entries.clear();
  known.password = std::hash<std::string_view>()(qbx_password);
  known.path = on_this_machine(pack);
  if (const char* refusal = game_file_refusal(pack)) {
    // A pipe or a device would hold the helper for ever: it is never opened.
    known.ended = failed(qbx_result::cannot_open, refusal);
  } else {
    qbx_entry entry;
    known.ended = ask(qbx_operation::list, known.path, "", [&](helper_reader& in, qbx_record kind) {
      if (kind != qbx_record::entry || !qbx_receive(in, entry)) return false;
      known.entries.add(entry.size, entry.name);
      return true;
    });
  }
  known.helper_failures = helper_failed(known.ended.code) ? known.helper_failures + 1 : 0;
  if (known.ended.code == qbx_result::cannot_open)
    qbx_output("ERROR: Cannot open pack %s: %s.", pack, known.ended.reason.c_str());
  else if (known.ended.code != qbx_result::done)
    qbx_output("ERROR: Pack %s is unreadable after %i entries: %s.", pack, static_cast<int>(known.entries.count()),
               failure(known.ended.code, known.ended.reason).c_str());
}

std::unordered_map<std::string, known_pack>& known_packs() {
  static std::unordered_map<std::string, known_pack> packs;
  return packs;
}

// What the pack holds: walked when the packs are found, and again only when
// a walk that stopped may have stopped for want of the password now set, or
// the helper failed the walk (kWalksAHelperMayFail).
const known_pack& contents(const char* pack) {
  auto [at, added] = known_packs().try_emplace(pack);
  known_pack& known = at->second;
  const bool new_password = known.ended.code != qbx_result::done &&
                            known.password != std::hash<std::string_view>()(qbx_password);
  const bool retry = helper_failed(known.ended.code) && known.helper_failures < kWalksAHelperMayFail;
  if (added || new_password || retry) walk(pack, known);
  return known;
}

void print_too_large(const char* verb, const char* name, const char* pack, uint64_t size, uint64_t limit) {
  qbx_output("ERROR: Cannot %s %s from %s: it unpacks to %llu bytes, more than the %llu MiB a game file may hold.",
             verb, name, pack, static_cast<unsigned long long>(size), static_cast<unsigned long long>(limit >> 20));
}

// Takes `n` bytes of an entry's data from the reply; false when the reply
// broke off.
using data_sink = std::function<bool(helper_reader& in, size_t n)>;

// Unpacks the entry, if it unpacks to no more than `limit` bytes: `prepare`
// gets the size once the data is coming (false: no memory for it), `sink` the
// data. Prints why it failed, nothing for an entry the pack does not hold;
// with `too_large` given, an entry over the limit sets it instead.
bool unpack(const char* verb, const char* pack, const char* name, uint64_t limit,
            const std::function<bool(uint64_t)>& prepare, const data_sink& sink, bool* too_large = nullptr) {
  const known_pack& known = contents(pack);
  const size_t at = known.entries.find(name);
  if (at == qbx_index::npos) {
    // A walk that stopped early cannot tell: the lookup fails as it would.
    if (known.ended.code != qbx_result::done && known.ended.code != qbx_result::cannot_open)
      qbx_output("ERROR: Cannot %s %s from %s: %s.", verb, name, pack,
                 failure(known.ended.code, known.ended.reason).c_str());
    return false;
  }
  if (known.entries.size(at) > limit) {
    if (too_large)
      *too_large = true;
    else
      print_too_large(verb, name, pack, known.entries.size(at), limit);
    return false;
  }
  uint64_t size = 0, got = 0;
  bool sizing = false, no_memory = false;
  qbx_status status = ask(qbx_operation::unpack, known.path, name, [&](helper_reader& in, qbx_record kind) {
    switch (kind) {
      case qbx_record::progress: {
        qbx_progress moving;
        return qbx_receive(in, moving);
      }
      case qbx_record::data_size: {
        qbx_data_size data;
        // The helper never sends more than the limit.
        if (sizing || !qbx_receive(in, data) || data.size > limit) return false;
        sizing = true;
        size = data.size;
        return !(no_memory = !prepare(size));
      }
      case qbx_record::piece: {
        qbx_piece piece;
        if (!sizing || !qbx_receive(in, piece) || piece.length > size - got) return false;
        got += piece.length;
        return sink(in, piece.length);
      }
      default: return false;
    }
  }, limit);
  if (status.code == qbx_result::done && got != size) status.code = qbx_result::size_differs;
  switch (status.code) {
    case qbx_result::done: return true;
    case qbx_result::not_found:
    case qbx_result::cannot_open: return false;
    case qbx_result::too_large:
      if (too_large)
        *too_large = true;
      else
        print_too_large(verb, name, pack, status.size, limit);
      return false;
    default: break;
  }
  if (no_memory)
    qbx_output("ERROR: Cannot %s %s from %s: out of memory.", verb, name, pack);
  else
    qbx_output("ERROR: Cannot %s %s from %s: %s.", verb, name, pack, failure(status.code, status.reason).c_str());
  return false;
}

}  // namespace

void qbx_rar_forget(const char* pack) { known_packs().erase(pack); }

int qbx_rar_count(const char* pack) {
  known_pack& known = known_packs()[pack];
  walk(pack, known);
  return known.entries.count() > INT32_MAX ? INT32_MAX : static_cast<int>(known.entries.count());
}

int qbx_rar_exists(const char* pack, const char* name) {
  return contents(pack).entries.find(name) != qbx_index::npos ? 1 : 0;
}

std::vector<std::string> qbx_rar_listmatching(const char* pack, const char* folder_text,
                                              const char* extension_text) {
  std::vector<std::string> names;
  const qbx_index& entries = contents(pack).entries;
  for (size_t i = 0; i < entries.count(); ++i)
    if (std::strstr(entries.name(i), folder_text) && std::strstr(entries.name(i), extension_text))
      names.emplace_back(entries.name(i));
  return names;
}

int qbx_rar_printprefix(const char* pack, const char* prefix) {
  int printed = 0;
  const qbx_index& entries = contents(pack).entries;
  for (size_t i = 0; i < entries.count(); ++i) {
    if (str_has_prefix(entries.name(i), prefix)) {
      qbx_output(" %s", entries.name(i));
      ++printed;
    }
  }
  return printed;
}

int qbx_rar_entrysize(const char* pack, const char* name) {
  const qbx_index& entries = contents(pack).entries;
  const size_t at = entries.find(name);
  return at != qbx_index::npos && entries.size(at) <= INT32_MAX ? static_cast<int>(entries.size(at)) : -1;
}

unsigned char* qbx_rar_unpack(const char* pack, const char* name, int* size, uint64_t limit, bool* too_large) {
  *size = 0;
  unsigned char* data = nullptr;
  size_t filled = 0;
  const bool ok = unpack(
      "read", pack, name, limit,
      [&](uint64_t declared) {
        // Sized from the header: the data is read straight into its place.
        data = static_cast<unsigned char*>(std::malloc(declared ? declared : 1));
        return data != nullptr;
      },
      [&](helper_reader& in, size_t n) {
        if (!in.read(data + filled, n)) return false;
        filled += n;
        return true;
      },
      too_large);
  if (!ok) {
    std::free(data);
    return nullptr;
  }
  *size = static_cast<int>(filled);
  return data;
}

int qbx_rar_extract(const char* pack, const char* name) {
  // The library writes the scratch file itself: readable by its owner only,
  // and never through a link (file_write).
  file_write scratch(qbx_scratch_file, 0600, false);
  if (!scratch.is_open()) {
    qbx_output("ERROR: Cannot write the scratch file %s: %s.", qbx_scratch_file, scratch.error());
    return 0;
  }
  bool started = false, kept = true;
  static unsigned char block[1 << 18];
  const bool ok = unpack(
      "extract", pack, name, qbx_file_limit, [&](uint64_t) { return started = true; },
      [&](helper_reader& in, size_t n) {
        // Every byte is taken from the reply, kept or not.
        for (size_t left = n; left > 0;) {
          const size_t k = left < sizeof block ? left : sizeof block;
          if (!in.read(block, k)) return false;
          kept = kept && scratch.write(block, k);
          left -= k;
        }
        return true;
      });
  if (ok && kept && scratch.commit()) return 1;
  if (ok || scratch.error()[0] != '\0')
    qbx_output("ERROR: Cannot extract %s from %s: cannot write the scratch file: %s.", name, pack, scratch.error());
  // No part of the entry is left where a reader could take it for the whole;
  // an entry that never started to come leaves the scratch file as it was.
  if (started) file_clear(qbx_scratch_file);
  return 0;
}
