#include "engine/engine_files.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/dds.h"
#include "common/file_read.h"
#include "common/tga.h"
#include "engine/mox23.h"

namespace {

// A DDS file by its magic, a TGA file otherwise, as the Direct3D image reader
// tells them apart.
bool image_plan(const unsigned char* head, size_t size, size_t file_length, size_t& most, const char** why) {
  return dds_is_dds(head, size) ? dds_file_plan(head, size, file_length, most, why)
                                : tga_file_plan(head, size, file_length, most, why);
}

}  // namespace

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

unsigned char* read_image_file(const char* path, int32_t* size, const char** why) {
  std::vector<unsigned char> bytes;
  if (!file_read_planned(path, kDdsHeaderSize, image_plan, bytes, why)) return nullptr;
  unsigned char* data = static_cast<unsigned char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (!data) {
    if (why) *why = "out of memory";
    return nullptr;
  }
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  if (size) *size = static_cast<int32_t>(bytes.size());
  return data;
}

void log_unread_file(mox23_engine* engine, const char* path, file_read_status status, size_t max_bytes,
                     const char* kind) {
  if (!engine || !engine->log) return;
  if (status == file_read_status::too_large)
    engine->log("^1Error:^7 Cannot read %s: larger than the %zu MiB %s may hold.", path, max_bytes >> 20, kind);
  else if (status == file_read_status::failed)
    engine->log("^1Error:^7 Cannot read %s: %s.", path, file_read_reason(status));
}
