#pragma once
// Reads a whole file into memory through the game-path mapping. Every reader
// of whole files goes through here, each with its own size limit.
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

// `not_a_file`: a folder, a FIFO, a socket or a device stands at the path,
// refused before it is opened (common/path_map.h).
enum class file_read_status { ok, missing, not_a_file, too_large, failed };

// The most bytes one game file may bring into memory: a file or pack entry
// read whole, an image's pixels. Larger ones are refused before they are read.
constexpr size_t kGameFileMaxBytes = size_t{64} << 20;

// The file's bytes (an empty file gives none). A file longer than max_bytes
// is refused before anything is read. False, with `out` emptied and `why`
// (when given) set, when the file does not open, is no regular file, is too
// long or cannot be read whole.
bool file_read_all(const char* path, std::vector<unsigned char>& out, size_t max_bytes,
                   file_read_status* why = nullptr);

// The same for a file already open for binary reading, read from its start;
// the caller closes it.
bool file_read_stream(FILE* f, std::vector<unsigned char>& out, size_t max_bytes,
                      file_read_status* why = nullptr);

// A file's bytes in a block of exactly its length, which the read fills: no
// byte is written before it, so a large file costs one pass over memory.
struct file_bytes {
  std::unique_ptr<unsigned char[]> data;
  size_t size = 0;
};
bool file_read_all(const char* path, file_bytes& out, size_t max_bytes, file_read_status* why = nullptr);
bool file_read_stream(FILE* f, file_bytes& out, size_t max_bytes, file_read_status* why = nullptr);

// Looks at the first bytes of a file (`size` of them: fewer than asked when
// the file is shorter) and at its length. Refuses the file, false with a
// reason in `why`, when the header is bad or the file too short for what the
// header describes; otherwise sets `most`, the most bytes of the file ever
// needed (a longer file has something after the data, which is not read).
// A caller may wrap a reader's plan with checks of its own.
using file_plan_fn = std::function<bool(const unsigned char* head, size_t size, size_t file_length, size_t& most,
                                        const char** why)>;

// Reads a file whose header is checked before the rest: its first
// `head_size` bytes and its length go to `plan`; a file refused there is not
// read further, and no more than the plan's most is read. False, with `out`
// emptied and a reason in `why`, when the file is missing, refused (for what
// stands at the path, for its header or its size) or cannot be read.
bool file_read_planned(const char* path, size_t head_size, const file_plan_fn& plan, std::vector<unsigned char>& out,
                       const char** why);

// Length in bytes of a file open for reading, or -1 when it cannot be told.
long long file_length(FILE* f);

// What went wrong, in a few words ("cannot open the file", ...).
const char* file_read_reason(file_read_status status);
