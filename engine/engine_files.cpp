#include "engine/engine_files.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/file_read.h"

namespace {

// Sizes are handed around as 32-bit numbers: longer files count as unreadable.
constexpr size_t kMaxEngineFile = INT32_MAX - 1;

}  // namespace

char* read_text_file(const char* path) {
  std::vector<unsigned char> bytes;
  if (!file_read_all(path, bytes, kMaxEngineFile)) return nullptr;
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

unsigned char* read_binary_file(const char* path, int32_t* size) {
  std::vector<unsigned char> bytes;
  if (!file_read_all(path, bytes, kMaxEngineFile)) return nullptr;
  unsigned char* data = static_cast<unsigned char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (!data) return nullptr;
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  if (size) *size = static_cast<int32_t>(bytes.size());
  return data;
}
