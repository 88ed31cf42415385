// Files opened whole into memory, from disk or from the first pack that
// holds them, and read by byte or by line.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/file_read.h"
#include "common/path_map.h"
#include "packs/qbx_procs.h"
#include "packs/qbx_rar.h"

namespace {

constexpr int line_buffer_size = 4096;

// Reads a whole disk file into a new malloc'd block (the pack file's owner
// frees it). False when it cannot.
bool read_disk_file(FILE* f, const char* name, qbx_file* out) {
  std::vector<unsigned char> bytes;
  file_read_status why;
  if (!file_read_stream(f, bytes, qbx_file_limit, &why)) {
    if (why == file_read_status::too_large)
      qbx_output("ERROR: Cannot read %s: larger than the %llu MiB a game file may hold.", name,
                 static_cast<unsigned long long>(qbx_file_limit >> 20));
    else
      qbx_output("ERROR: Cannot read %s.", name);
    return false;
  }
  auto* data = static_cast<unsigned char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (!data) {
    qbx_output("ERROR: Cannot read %s.", name);
    return false;
  }
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  out->data = data;
  out->size = static_cast<int>(bytes.size());
  return true;
}

bool in_data(const qbx_file* f) { return f->data && f->pos >= 0 && f->pos < f->size; }

}  // namespace

qbx_file* qbx_fopen(const char* name, qbx_packlist* list) {
  auto* f = new qbx_file{qbx_state_closed, nullptr, 0, 0};
  if (!name) return f;
  if (FILE* disk = mox_fopen_regular(name)) {
    const bool read = read_disk_file(disk, name, f);
    std::fclose(disk);
    if (read) f->state = qbx_state_open;
    return f;
  }
  for (int i = 0; list && list->packs && i < list->numPacks; ++i) {
    int size = 0;
    if (unsigned char* data = qbx_rar_unpack(list->packs[i].path, name, &size)) {
      f->state = qbx_state_open;
      f->data = data;
      f->size = size;
      return f;
    }
  }
  return f;
}

void qbx_fclose(qbx_file* f) {
  if (!f) return;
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
  int length = 0;
  bool cut = false;
  while (f->pos < f->size) {
    const char c = static_cast<char>(f->data[f->pos++]);
    if (c == '\n') break;
    if (length < line_buffer_size - 1) {
      line[length++] = c;
    } else {
      cut = true;  // the rest of an over-long line is passed over
    }
  }
  line[length] = '\0';
  if (cut) qbx_output("ERROR: Line too long, cut at %i characters.", line_buffer_size - 1);
  return line;
}
