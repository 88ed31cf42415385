// The table of model formats and what is derived from it.
#include "modellib/model_readers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/path_map.h"
#include "modellib/model_3ds.h"
#include "modellib/model_ms3d.h"

namespace {

template <class M>
Model* make(const char* name, const char* file) {
  return new M(name, file);
}

// Probed in this order: a file that begins with both magics is the first.
constexpr model_reader kReaders[] = {
    {"MS3D000000", ".ms3d", make<ModelMS3D>, ms3d_read},
    {"MM", ".3ds", make<Model3DS>, tds_read},  // the main chunk id 0x4D4D
};

constexpr size_t kLongestMagic =
    std::ranges::max(kReaders, {}, [](const model_reader& r) { return r.magic.size(); }).magic.size();

}  // namespace

const model_reader* model_reader_for_file(const char* file) {
  FILE* f = mox_fopen(file, "rb");
  if (!f) return nullptr;
  char head[kLongestMagic];
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  for (const model_reader& r : kReaders)
    if (n >= r.magic.size() && std::memcmp(head, r.magic.data(), r.magic.size()) == 0) return &r;
  return nullptr;
}

const model_reader* model_reader_named(std::string_view extension) {
  for (const model_reader& r : kReaders)
    if (extension == r.extension) return &r;
  return nullptr;
}

const char* supported_model_extensions() {
  static const std::string text = [] {
    std::string joined;
    for (const model_reader& r : kReaders) joined += (joined.empty() ? "" : " ") + std::string(r.extension);
    return joined;
  }();
  return text.c_str();
}
