#include "engine/engine_files.h"

#include <cstdio>
#include <cstdlib>

#include "common/path_map.h"

namespace {

// Length of an open stream, or -1. Files beyond the 32-bit range count as
// unreadable.
long stream_length(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(f);
  if (size < 0 || size > INT32_MAX - 1) return -1;
  if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
  return size;
}

// Reads the whole file into a new buffer with `extra` spare bytes at its end.
unsigned char* read_whole(const char* path, long extra, long* length) {
  if (!path) return nullptr;
  FILE* f = mox_fopen(path, "rb");
  if (!f) return nullptr;
  long size = stream_length(f);
  unsigned char* data = nullptr;
  if (size >= 0) data = static_cast<unsigned char*>(std::calloc(size + extra > 0 ? size + extra : 1, 1));
  if (data) {
    size_t got = std::fread(data, 1, size, f);
    *length = static_cast<long>(got);
  }
  std::fclose(f);
  return data;
}

}  // namespace

int32_t file_size(const char* path) {
  if (!path) return -1;
  FILE* f = mox_fopen(path, "rb");
  if (!f) return -1;
  long size = stream_length(f);
  std::fclose(f);
  return static_cast<int32_t>(size);
}

char* read_text_file(const char* path) {
  long length = 0;
  unsigned char* data = read_whole(path, 1, &length);
  if (!data) return nullptr;
  // Text mode: a carriage return that precedes a line feed is dropped.
  long out = 0;
  for (long i = 0; i < length; ++i) {
    if (data[i] == '\r' && i + 1 < length && data[i + 1] == '\n') continue;
    data[out++] = data[i];
  }
  data[out] = 0;
  return reinterpret_cast<char*>(data);
}

unsigned char* read_binary_file(const char* path) {
  long length = 0;
  return read_whole(path, 0, &length);
}
