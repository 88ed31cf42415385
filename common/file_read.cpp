/*
 * Reads whole files into either a growable vector or an exact file_bytes block through templates
 * shared by the overloads. read_all opens through mox_fopen, turns off stdio buffering and hands
 * the stream to read_stream, which measures it, checks the limit, makes room and reads.
 * file_read_planned reads only a head first, lets the caller's plan say how much is needed, then
 * reads up to that. On every failure the output is emptied, and the cause is given as a status or
 * a reason string.
 */
#include "common/file_read.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <cstdint>

#include "common/path_map.h"

namespace {

void empty(std::vector<unsigned char>& out) { out.clear(); }
void empty(file_bytes& out) { out = file_bytes(); }

unsigned char* make_room(std::vector<unsigned char>& out, size_t size) {
  out.resize(size);
  return out.data();
}
unsigned char* make_room(file_bytes& out, size_t size) {
  // Unlike vector::resize, new[] leaves the bytes unset, so memory is touched only once, by fread.
  out.data.reset(new unsigned char[size]);
  out.size = size;
  return out.data.get();
}

template <typename Bytes>
bool fail(Bytes& out, file_read_status* why, file_read_status status) {
  empty(out);
  if (why) *why = status;
  return false;
}

template <typename Bytes>
bool read_stream(FILE* f, Bytes& out, size_t max_bytes, file_read_status* why) {
  const long long length = file_length(f);
  // Rewinds, because the length check may leave the stream anywhere and the read starts at the
  // file's beginning.
  if (length < 0 || std::fseek(f, 0, SEEK_SET) != 0) return fail(out, why, file_read_status::failed);
  // Compared before the cast to size_t, so a length too large for size_t cannot wrap into a small
  // one.
  if (static_cast<unsigned long long>(length) > max_bytes)
    return fail(out, why, file_read_status::too_large);
  const size_t size = static_cast<size_t>(length);
  unsigned char* room = make_room(out, size);
  // An empty file skips fread, where the vector's data() may be null.
  if (size > 0 && std::fread(room, 1, size, f) != size) return fail(out, why, file_read_status::failed);
  if (why) *why = file_read_status::ok;
  return true;
}

template <typename Bytes>
bool read_all(const char* path, Bytes& out, size_t max_bytes, file_read_status* why) {
  if (!path) return fail(out, why, file_read_status::missing);
  FILE* f = mox_fopen(path, "rb");
  // errno as left by the failed open tells a non-file apart from an absent one.
  if (!f) return fail(out, why, errno == ENODEV || errno == EISDIR ? file_read_status::not_a_file
                                                                   : file_read_status::missing);
  // Read whole into the caller's block: no stream buffer to size and fill.
  std::setvbuf(f, nullptr, _IONBF, 0);
  const bool ok = read_stream(f, out, max_bytes, why);
  std::fclose(f);
  return ok;
}

// Null when read; otherwise why not.
const char* read_planned(FILE* f, size_t head_size, const file_plan_fn& plan, std::vector<unsigned char>& out) {
  const long long length = file_length(f);
  if (length < 0) return "cannot read the file";
  // A file shorter than the head is shown whole: a 100-byte file with head_size 128 gives the plan
  // 100 bytes.
  const size_t have = static_cast<unsigned long long>(length) < head_size ? static_cast<size_t>(length) : head_size;
  out.resize(have);
  if (have > 0 && std::fread(out.data(), 1, have, f) != have) return "cannot read the file";
  if (static_cast<unsigned long long>(length) > SIZE_MAX) return "the file is too large";
  size_t most = 0;
  // Used when the plan refuses without giving a reason.
  const char* why = "bad header";
  if (!plan(out.data(), have, static_cast<size_t>(length), most, &why)) return why;
  // A 256 x 256 DXT1 file with all nine levels needs 43832 bytes: a 50000-byte file is read only
  // that far, a 40000-byte file whole.
  const size_t take = static_cast<size_t>(length) < most ? static_cast<size_t>(length) : most;
  if (take <= have) {
    out.resize(take);
    return nullptr;
  }
  out.resize(take);
  // The stream stands just after the head, so the rest is appended there.
  if (std::fread(out.data() + have, 1, take - have, f) != take - have) return "cannot read the file";
  return nullptr;
}

}  // namespace

long long file_length(FILE* f) {
  if (!f) return -1;
  // A regular file says its length; anything else is measured by seeking.
  struct stat st;
  // Only a regular file's stat size is taken at its word; pipes and the like are measured by
  // seeking.
  if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode)) return st.st_size;
  const long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(f);
  // Puts the position back so callers continue from where they were.
  if (std::fseek(f, here, SEEK_SET) != 0) return -1;
  return end;
}

bool file_read_stream(FILE* f, std::vector<unsigned char>& out, size_t max_bytes,
                      file_read_status* why) {
  return read_stream(f, out, max_bytes, why);
}

bool file_read_stream(FILE* f, file_bytes& out, size_t max_bytes, file_read_status* why) {
  return read_stream(f, out, max_bytes, why);
}

bool file_read_all(const char* path, std::vector<unsigned char>& out, size_t max_bytes,
                   file_read_status* why) {
  return read_all(path, out, max_bytes, why);
}

bool file_read_all(const char* path, file_bytes& out, size_t max_bytes, file_read_status* why) {
  return read_all(path, out, max_bytes, why);
}

bool file_read_planned(const char* path, size_t head_size, const file_plan_fn& plan, std::vector<unsigned char>& out,
                       const char** why) {
  out.clear();
  const char* reason = "cannot open the file";
  const char* refusal = nullptr;
  FILE* f = path ? mox_fopen(path, "rb", &refusal) : nullptr;
  if (f) std::setvbuf(f, nullptr, _IONBF, 0);
  // What stands there, where the path or a link leads; a name with nothing
  // at all keeps the reader's own words.
  if (!f && refusal && std::strcmp(refusal, "no such file") != 0) reason = refusal;
  if (f) {
    reason = read_planned(f, head_size, plan, out);
    std::fclose(f);
  }
  // Any partly read bytes are dropped on failure.
  if (reason) out.clear();
  if (why) *why = reason ? reason : "";
  return reason == nullptr;
}

const char* file_read_reason(file_read_status status) {
  switch (status) {
    case file_read_status::ok: return "read";
    case file_read_status::missing: return "cannot open the file";
    case file_read_status::not_a_file: return "it is not a regular file";
    case file_read_status::too_large: return "the file is too large";
    case file_read_status::failed: return "cannot read the file";
  }
  // Reached only for a value outside the enumerators.
  return "cannot read the file";
}
