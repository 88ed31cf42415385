#pragma once
// What the pack library and its helper program qbx_unpack say to each other,
// written down once for both ends. Every access to a pack's content runs in
// the helper (UnRAR walks headers and unpacks there): a damaged pack that
// makes UnRAR crash, or run wild, takes only the helper down, and the library
// answers that pack's request with an error line.
//
// Each message is a record: one byte of its kind, then its fields in the
// order qbx_fields lists them (numbers as the machine holds them, texts ended
// by a zero byte). The library sends one qbx_request; the helper answers
//   list:   qbx_entry for every entry in archive order, then qbx_status;
//   unpack: qbx_progress while it walks to the entry, then either qbx_status
//           alone, or qbx_data_size, qbx_piece records with the data, and
//           qbx_status.
// A pack that does not open answers qbx_result::cannot_open to every request.
#include <cstdint>
#include <string>
#include <type_traits>

#include "common/helper_process.h"

enum class qbx_operation : uint8_t { list = 'l', unpack = 'u' };

// The outcome of a request, as the helper reports it or as the library finds
// it when the helper fails.
enum class qbx_result : int32_t {
  done,          // listed to the end; unpacked whole
  cannot_open,   // the pack does not open (reason)
  unreadable,    // its headers or data are damaged (reason)
  not_found,     // no entry of that name
  too_large,     // larger than the caller takes (size)
  size_differs,  // the data ran past or short of its header
  // Never sent: what the library makes of a helper that failed it.
  no_helper,  // the helper could not be started
  broke_off,  // its reply ended early or made no sense (it crashed)
  timed_out,  // it gave nothing within its patience and was stopped
};

enum class qbx_record : uint8_t {
  request = 'q',
  entry = 'e',
  progress = 'p',
  data_size = 's',
  piece = 'd',
  status = 'z',
};

struct qbx_request {
  static constexpr qbx_record kind = qbx_record::request;
  qbx_operation operation = qbx_operation::list;
  std::string pack;  // its whole path on this machine
  std::string name;  // the entry, for unpack
  std::string password;
  uint64_t limit = 0;  // the most bytes the caller takes from the entry, for unpack
};

struct qbx_entry {
  static constexpr qbx_record kind = qbx_record::entry;
  uint64_t size = 0;  // unpacked, from its header
  std::string name;   // a game path
};

// The helper is still walking to the entry.
struct qbx_progress {
  static constexpr qbx_record kind = qbx_record::progress;
};

// The entry's data follows.
struct qbx_data_size {
  static constexpr qbx_record kind = qbx_record::data_size;
  uint64_t size = 0;  // from its header
};

// `length` bytes of the entry's data follow this record.
struct qbx_piece {
  static constexpr qbx_record kind = qbx_record::piece;
  uint32_t length = 0;
};

// The end of every reply.
struct qbx_status {
  static constexpr qbx_record kind = qbx_record::status;
  qbx_result code = qbx_result::done;
  std::string reason;  // why it failed, empty when it did not
  uint64_t size = 0;   // the entry's size, with too_large
};

template <class Io>
bool qbx_fields(Io& io, qbx_request& m) {
  return io(m.operation) && io(m.pack) && io(m.name) && io(m.password) && io(m.limit);
}
template <class Io>
bool qbx_fields(Io& io, qbx_entry& m) {
  return io(m.size) && io(m.name);
}
template <class Io>
bool qbx_fields(Io&, qbx_progress&) {
  return true;
}
template <class Io>
bool qbx_fields(Io& io, qbx_data_size& m) {
  return io(m.size);
}
template <class Io>
bool qbx_fields(Io& io, qbx_piece& m) {
  return io(m.length);
}
template <class Io>
bool qbx_fields(Io& io, qbx_status& m) {
  return io(m.code) && io(m.reason) && io(m.size);
}

// The longest text either end takes (a path, an entry name, a reason).
constexpr size_t qbx_text_most = 8192;

namespace qbx_wire {

struct sender {
  helper_writer& out;
  template <class T>
  bool operator()(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    return out.write(&v, sizeof v);
  }
  bool operator()(const std::string& s) { return s.size() <= qbx_text_most && out.write(s.c_str(), s.size() + 1); }
};

struct receiver {
  helper_reader& in;
  template <class T>
  bool operator()(T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    return in.read(&v, sizeof v);
  }
  bool operator()(std::string& s) { return in.read_text(s, qbx_text_most); }
};

}  // namespace qbx_wire

// Writes a record: its kind, then its fields (into the writer's buffer).
template <class M>
bool qbx_send(helper_writer& out, M message) {
  qbx_wire::sender io{out};
  return io(M::kind) && qbx_fields(io, message);
}

// Reads the kind of the next record.
inline bool qbx_receive_kind(helper_reader& in, qbx_record& kind) { return in.read(&kind, sizeof kind); }

// Reads a record's fields, once its kind has been read.
template <class M>
bool qbx_receive(helper_reader& in, M& message) {
  qbx_wire::receiver io{in};
  return qbx_fields(io, message);
}
