#include "engine/engine_files.h"

#include <cstdlib>
#include <vector>

#include "common/file_read.h"
#include "engine/mox23.h"

char* read_text_file(const char* path) {
  std::vector<unsigned char> bytes;
  if (!file_read_all(path, bytes, kGameFileMaxBytes)) return nullptr;
  char* text = static_cast<char*>(std::malloc(bytes.size() + 1));
  if (!text) return nullptr;
  // Text mode: a carriage return that precedes a line feed is dropped.
  size_t out = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text[out++] = char(bytes[i]);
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
