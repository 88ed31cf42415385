// Pack access for the library: every request goes to the helper program
// qbx_unpack (qbx_unpacker.h), in which UnRAR runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "common/file_write.h"
#include "common/helper_process.h"
#include "common/path_map.h"
#include "common/text_utils.h"
#include "packs/qbx_names.h"
#include "packs/qbx_procs.h"
#include "packs/qbx_rar.h"
#include "packs/qbx_unpacker.h"

namespace {

// The helper program beside this library, started at the first request and
// kept for the next ones.
helper_process& unpacker() {
  static helper_process helper(helper_folder_of(reinterpret_cast<const void*>(&qbx_rar_count)) + "/qbx_unpack");
  return helper;
}

// What the helper answered; `code` is -1 when it could not be asked or its
// reply broke off (the helper crashed on the pack).
struct answer {
  int32_t code = -1;
  std::string reason;
  bool started = true;
};

bool receive_text(int fd, std::string& out) {
  out.clear();
  for (char c; helper_receive(fd, &c, 1);) {
    if (c == '\0') return true;
    if (out.size() < 4096) out += c;
  }
  return false;
}

bool receive_code(int fd, answer& a) { return helper_receive(fd, &a.code, sizeof a.code) && receive_text(fd, a.reason); }

// Sends one request; `rest` reads what follows the code (false: the reply
// made no sense).
answer ask(char operation, const char* pack, const char* name, const std::function<bool(int fd, answer&)>& rest) {
  answer a;
  std::string mapped;
  if (!map_path(pack, mapped)) {
    a.code = qbx_cannot_open;
    a.reason = "cannot open";
    return a;
  }
  // The helper keeps the folder it started in: it gets the pack's whole path.
  std::string request(1, operation);
  request += std::filesystem::absolute(mapped).string() + '\0' + name + '\0' + qbx_password + '\0';
  const auto outcome = unpacker().ask(request, [&](int fd) { return receive_code(fd, a) && rest(fd, a); });
  if (outcome != helper_process::outcome::answered) a.code = -1;
  a.started = outcome != helper_process::outcome::not_started;
  return a;
}

// Why a request failed, for an error line.
std::string failure(const answer& a) {
  if (!a.started) return "the unpacker " + unpacker().program() + " could not be started";
  if (a.code < 0) return "damaged data stopped the unpacker";
  if (a.code == qbx_size_differs) return "size differs from its header";
  return a.reason.empty() ? "unpacking failed" : a.reason;
}

// Every entry name of the pack, in archive order (those read before damage).
std::vector<std::string> entry_names(const char* pack) {
  std::vector<std::string> names;
  ask(qbx_op_names, pack, "", [&](int fd, answer&) {
    uint32_t count = 0;
    if (!helper_receive(fd, &count, sizeof count)) return false;
    for (std::string name; count > 0 && receive_text(fd, name); --count) names.push_back(name);
    return count == 0;
  });
  return names;
}

// Whether the pack holds the entry, and its size from its header.
bool find_entry(const char* pack, const char* name, uint64_t& size) {
  const answer a = ask(qbx_op_find, pack, name, [&](int fd, answer& head) {
    return head.code != qbx_done || helper_receive(fd, &size, sizeof size);
  });
  return a.code == qbx_done;
}

void print_too_large(const char* verb, const char* name, const char* pack, uint64_t size) {
  qbx_output("ERROR: Cannot %s %s from %s: it unpacks to %llu bytes, more than the %llu MiB a game file may hold.",
             verb, name, pack, static_cast<unsigned long long>(size),
             static_cast<unsigned long long>(qbx_file_limit >> 20));
}

// Unpacks the entry: `prepare` gets the size once the data is coming (false:
// it cannot be taken), `sink` the data. Prints why it failed, nothing for an
// entry the pack does not hold.
bool unpack(const char* verb, const char* pack, const char* name, const std::function<bool(uint64_t)>& prepare,
            const std::function<bool(const unsigned char*, size_t)>& sink) {
  uint64_t size = 0;
  bool no_memory = false, kept = true;
  const answer a = ask(qbx_op_unpack, pack, name, [&](int fd, answer& head) {
    if (head.code != qbx_sending && head.code != qbx_too_large) return true;
    if (!helper_receive(fd, &size, sizeof size)) return false;
    if (head.code == qbx_too_large) return true;
    if (size > qbx_file_limit) return false;  // the helper never sends that much
    if (!prepare(size)) return !(no_memory = true);
    static unsigned char block[1 << 16];
    uint64_t got = 0;
    for (uint32_t length; helper_receive(fd, &length, sizeof length);) {
      if (length == 0) {
        if (!receive_code(fd, head)) return false;
        if (head.code == qbx_done && got != size) head.code = qbx_size_differs;
        if (head.code == qbx_done && !kept) head.code = qbx_cannot_keep;
        return true;
      }
      if (length > size - got) return false;  // more than the header promised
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
  if (a.code == qbx_done) return true;
  if (a.code == qbx_not_found) return false;
  if (no_memory)
    qbx_output("ERROR: Cannot %s %s from %s: out of memory.", verb, name, pack);
  else if (a.code == qbx_too_large)
    print_too_large(verb, name, pack, size);
  else if (a.code != qbx_cannot_keep)
    qbx_output("ERROR: Cannot %s %s from %s: %s.", verb, name, pack, failure(a).c_str());
  return false;
}

}  // namespace

int qbx_rar_count(const char* pack) {
  int32_t count = 0;
  const answer a = ask(qbx_op_count, pack, "", [&](int fd, answer&) { return helper_receive(fd, &count, sizeof count); });
  if (a.code == qbx_cannot_open)
    qbx_output("ERROR: Cannot open pack %s: %s.", pack, a.reason.c_str());
  else if (a.code != qbx_done)
    qbx_output("ERROR: Pack %s is unreadable after %i entries: %s.", pack, count, failure(a).c_str());
  return count;
}

int qbx_rar_exists(const char* pack, const char* name) {
  uint64_t size = 0;
  return find_entry(pack, name, size) ? 1 : 0;
}

std::vector<std::string> qbx_rar_listmatching(const char* pack, const char* folder_text,
                                              const char* extension_text) {
  std::vector<std::string> names;
  for (std::string& entry : entry_names(pack))
    if (std::strstr(entry.c_str(), folder_text) && std::strstr(entry.c_str(), extension_text))
      names.push_back(std::move(entry));
  return names;
}

int qbx_rar_printprefix(const char* pack, const char* prefix) {
  int printed = 0;
  for (const std::string& entry : entry_names(pack)) {
    if (str_has_prefix(entry.c_str(), prefix)) {
      qbx_output(" %s", entry.c_str());
      ++printed;
    }
  }
  return printed;
}

int qbx_rar_entrysize(const char* pack, const char* name) {
  uint64_t size = 0;
  return find_entry(pack, name, size) && size <= INT32_MAX ? static_cast<int>(size) : -1;
}

unsigned char* qbx_rar_unpack(const char* pack, const char* name, int* size) {
  *size = 0;
  unsigned char* data = nullptr;
  size_t filled = 0;
  const bool ok = unpack(
      "read", pack, name,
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
  bool started = false;
  const bool ok = unpack(
      "extract", pack, name,
      [&](uint64_t) { return started = true; },
      [&scratch](const unsigned char* p, size_t n) { return scratch.write(p, n); });
  if (ok && scratch.commit()) return 1;
  if (ok || scratch.error()[0] != '\0')
    qbx_output("ERROR: Cannot extract %s from %s: cannot write the scratch file: %s.", name, pack, scratch.error());
  // No part of the entry is left where a reader could take it for the whole;
  // an entry that never started to come leaves the scratch file as it was.
  if (started) file_clear(qbx_scratch_file);
  return 0;
}
