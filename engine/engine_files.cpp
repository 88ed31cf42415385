#include "engine/engine_files.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/file_read.h"
#include "common/text_lines.h"
#include "engine/mox23.h"

char* read_text_file(const char* path) {
  std::vector<unsigned char> bytes;
  if (!file_read_all(path, bytes, kGameFileMaxBytes)) return nullptr;
  char* text = static_cast<char*>(std::malloc(bytes.size() + 1));
  if (!text) return nullptr;
  // Text mode: every line ends with a line feed, whatever ended it in the
  // file (CR LF, or a CR alone), so the compiler sees the lines the file has.
  const auto* in = reinterpret_cast<const char*>(bytes.data());
  size_t out = 0;
  for (size_t at = 0; at < bytes.size();) {
    const text_line line = next_text_line(in, bytes.size(), at);
    std::memcpy(text + out, in + line.start, line.length);
    out += line.length;
    if (line.end_length > 0) text[out++] = '\n';
    at = line.next();
  }
  text[out] = 0;
  return text;
}

void log_unread_file(mox23_engine* engine, const char* path, file_read_status status, size_t max_bytes,
                     const char* kind) {
  if (!engine || !engine->log) return;
  if (status == file_read_status::too_large)
    engine->log("^1Error:^7 Cannot read %s: larger than the %zu MiB %s may hold.", path, max_bytes >> 20, kind);
  else if (status == file_read_status::failed)
    engine->log("^1Error:^7 Cannot read %s: %s.", path, file_read_reason(status));
}
