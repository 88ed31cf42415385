// Files opened whole into memory, from disk or from the first pack that
// holds them, and read by byte or by line.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "common/file_read.h"
#include "common/large_block.h"
#include "common/path_map.h"
#include "common/text_lines.h"
#include "packs/qbx_procs.h"
#include "packs/qbx_rar.h"

namespace {

constexpr int line_buffer_size = 4096;

// Reads a whole disk file of up to `limit` bytes into a new malloc'd block
// of its length. The status says why not; unless `quiet`, an error line too.
file_read_status read_disk_file(FILE* f, const char* name, uint64_t limit, bool quiet, unsigned char*& data,
                                int& size) {
  const long long length = file_length(f);
  file_read_status why = file_read_status::failed;
  if (length >= 0 && static_cast<unsigned long long>(length) > limit) {
    why = file_read_status::too_large;
  } else if (length >= 0 && length <= INT_MAX && std::fseek(f, 0, SEEK_SET) == 0) {
    const auto bytes = static_cast<size_t>(length);
    data = static_cast<unsigned char*>(large_block_malloc(bytes));
    if (data && std::fread(data, 1, bytes, f) == bytes) {
      size = static_cast<int>(bytes);
      return file_read_status::ok;
    }
    std::free(data);
    data = nullptr;
  }
  if (quiet) return why;
  if (why == file_read_status::too_large)
    qbx_output("ERROR: Cannot read %s: larger than the %llu MiB a game file may hold.", name,
               static_cast<unsigned long long>(limit >> 20));
  else
    qbx_output("ERROR: Cannot read %s.", name);
  return why;
}

bool in_data(const qbx_file* f) { return f->data && f->pos >= 0 && f->pos < f->size; }

// What a message about a line names: the file as it was opened, and the line
// ends counted so far (up to `counted_to`, a line's start), so that telling
// the number of each cut line of a file costs one walk over it in all.
struct open_file_name {
  std::string name;
  int counted_to = 0;
  int lines_before = 0;
};
std::unordered_map<const qbx_file*, open_file_name> open_file_names;

// "line 12 of races\demo.txt" for the line that starts at `start`; "" for a
// record the library did not open.
std::string line_place(const qbx_file* f, int start) {
  const auto found = open_file_names.find(f);
  if (found == open_file_names.end()) return "";
  open_file_name& known = found->second;
  if (start < known.counted_to) known.counted_to = known.lines_before = 0;  // read again from an earlier place
  const auto* text = reinterpret_cast<const char*>(f->data);
  known.lines_before += static_cast<int>(count_line_ends(text + known.counted_to, size_t(start - known.counted_to)));
  known.counted_to = start;
  return "line " + std::to_string(known.lines_before + 1) + " of " + known.name;
}

}  // namespace

unsigned char* qbx_read_sized(const char* name, qbx_packlist* list, uint64_t disk_limit, uint64_t pack_limit,
                              int* size, file_read_status* why) {
  unsigned char* data = nullptr;
  *size = 0;
  file_read_status status = file_read_status::missing;
  if (FILE* disk = name ? mox_fopen_regular(name) : nullptr) {
    status = read_disk_file(disk, name, disk_limit, why != nullptr, data, *size);
    std::fclose(disk);
  } else if (name) {
    bool too_large = false;
    for (int i = 0; list && list->packs && i < list->numPacks && !data && !too_large; ++i)
      data = qbx_rar_unpack(list->packs[i].path, name, size, pack_limit, why ? &too_large : nullptr);
    if (data) status = file_read_status::ok;
    if (too_large) status = file_read_status::too_large;
  }
  if (why) *why = status;
  return data;
}

qbx_file* qbx_fopen(const char* name, qbx_packlist* list) {
  auto* f = new qbx_file{qbx_state_closed, nullptr, 0, 0};
  f->data = qbx_read_sized(name, list, qbx_disk_file_limit, qbx_file_limit, &f->size, nullptr);
  if (f->data) {
    f->state = qbx_state_open;
    open_file_names[f] = {name, 0, 0};
  }
  return f;
}

void qbx_fclose(qbx_file* f) {
  if (!f) return;
  open_file_names.erase(f);
  f->state = qbx_state_closed;
  f->pos = 0;
  f->size = 0;
  std::free(f->data);
  f->data = nullptr;
  delete f;
}

void qbx_fseek(qbx_file* f, int offset, int whence) {
  if (!f) return;
  int64_t pos;
  switch (whence) {
    case 0: pos = offset; break;
    case 1: pos = int64_t{f->pos} + offset; break;
    case 2: pos = int64_t{f->size} - offset; break;  // counts back from the end
    default: return;
  }
  // Not clamped to the data, only kept within an int.
  if (pos > INT_MAX) pos = INT_MAX;
  if (pos < INT_MIN) pos = INT_MIN;
  f->pos = static_cast<int>(pos);
}

int qbx_ftell(qbx_file* f) { return f ? f->pos : 0; }

int qbx_fsize(qbx_file* f) { return f ? f->size : 0; }

char qbx_freadch(qbx_file* f) {
  if (!f || !in_data(f)) return 0;
  return static_cast<char>(f->data[f->pos++]);
}

char* qbx_freadln(qbx_file* f) {
  static char line[line_buffer_size];
  line[0] = '\0';
  if (!f || !in_data(f)) return line;
  const auto* text = reinterpret_cast<const char*>(f->data);
  const size_t from = f->pos > 0 ? size_t(f->pos) : text_order_mark(text, size_t(f->size));
  const text_line read = next_text_line(text, size_t(f->size), from);
  const size_t kept = read.length < line_buffer_size - 1 ? read.length : line_buffer_size - 1;
  std::memcpy(line, text + read.start, kept);
  line[kept] = '\0';
  f->pos = static_cast<int>(read.next());
  if (kept < read.length) {
    // The rest of an over-long line is passed over.
    const std::string place = line_place(f, static_cast<int>(read.start));
    qbx_output("ERROR: Line too long, cut at %i characters%s%s.", line_buffer_size - 1, place.empty() ? "" : ": ",
               place.c_str());
  }
  return line;
}
