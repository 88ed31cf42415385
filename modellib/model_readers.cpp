// The table of model formats and what is derived from it.
#include "modellib/model_readers.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "modellib/model_3ds.h"
#include "modellib/model_ms3d.h"

namespace {

template <class M>
Model* make(const char* name, const char* file) {
  return new M(name, file);
}

template <class M>
Model* make_from(const char* name, const char* file, const std::vector<uint8_t>& bytes) {
  return new M(name, file, bytes);
}

// Probed in this order: a file that begins with both magics is the first.
constexpr model_reader kReaders[] = {
    {"MS3D000000", ".ms3d", make<ModelMS3D>, make_from<ModelMS3D>, ms3d_read},
    {"MM", ".3ds", make<Model3DS>, make_from<Model3DS>, tds_read},  // the main chunk id 0x4D4D
};

}  // namespace

const model_reader* model_reader_for_bytes(const std::vector<uint8_t>& bytes) {
  for (const model_reader& r : kReaders)
    if (bytes.size() >= r.magic.size() && std::memcmp(bytes.data(), r.magic.data(), r.magic.size()) == 0) return &r;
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
