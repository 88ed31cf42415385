#pragma once
// Model files built from a few numbers: the counts of a file's records, and
// how the records refer to each other. A recipe of some twenty bytes makes a
// file of megabytes whose counts, multiplied, would ask for gigabytes: the
// shapes a file reader must not trust, within reach of a fuzzer whose inputs
// stay small. Bytes missing from a recipe read as 0.
//
// MS3D (first byte even): u16 vertices, triangles, groups, triangles each
// group lists, materials, joints, rotation keys and translation keys of the
// first joint, keys of every other joint; u8 the bone of every vertex (255:
// none); u8 flags (1: every joint names the one before as its parent, in
// capitals; 2: groups take materials in turn); u32 cut (the file ends there
// when not 0).
//
// 3DS (first byte odd): u32 materials; u8 their shape (0 empty, 1 named
// "m<i>", 2 all named "m", 3 with a texture "t<i>.tga"); u16 objects,
// vertices and faces per object; u32 material groups per object; u16 faces
// each group lists; u8 the name a group gives (0 "m<i>", 1 one no material
// has, 2 the two in turn); u32 cut.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace count_recipe {

using bytes = std::vector<uint8_t>;

// The largest file a recipe makes; a larger one is not made (empty result).
constexpr size_t kMostBytes = size_t{24} << 20;

struct reader {
  const uint8_t* data;
  size_t size, pos = 0;
  uint32_t take(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++pos)
      if (pos < size) v |= uint32_t{data[pos]} << (8 * i);
    return v;
  }
};

// Appends in whole values and blocks, not byte by byte: a fuzzer builds
// megabytes per input.
struct writer {
  bytes out;
  void raw(const void* p, size_t n) {
    const size_t at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, p, n);
  }
  void u8(uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    raw(b, 2);
  }
  void u32(uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    raw(b, 4);
  }
  void f32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    u32(bits);
  }
  void zeros(size_t n) { out.resize(out.size() + n); }
  void field(const std::string& text, size_t width) {
    const size_t n = text.size() < width ? text.size() : width;
    raw(text.data(), n);
    zeros(width - n);
  }
  void text(const std::string& t) { raw(t.c_str(), t.size() + 1); }
};

inline bytes cut(bytes file, uint32_t at) {
  if (at && at < file.size()) file.resize(at);
  return file;
}

inline bytes ms3d(reader& in) {
  const uint32_t vertices = in.take(2), triangles = in.take(2), groups = in.take(2), listed = in.take(2),
                 materials = in.take(2), joints = in.take(2), first_rotation = in.take(2),
                 first_translation = in.take(2), other_keys = in.take(2), bone = in.take(1), flags = in.take(1),
                 cut_at = in.take(4);
  const uint32_t per_group = triangles ? listed % (triangles + 1) : 0;
  const size_t keys = size_t{first_rotation} + first_translation + size_t{joints ? joints - 1 : 0} * 2 * other_keys;
  const size_t size = 14 + 12 + 15 * size_t{vertices} + 70 * size_t{triangles} + size_t{groups} * (36 + 2 * per_group) +
                      361 * size_t{materials} + 12 + 93 * size_t{joints} + 16 * keys;
  if (size > kMostBytes) return {};
  writer w;
  w.out.reserve(size);
  w.field("MS3D000000", 10);
  w.u32(4);
  w.u16(vertices);
  for (uint32_t i = 0; i < vertices; ++i) {
    uint8_t v[15] = {};
    const float at[3] = {static_cast<float>(i % 97), static_cast<float>(i % 13), static_cast<float>(i % 7)};
    std::memcpy(v + 1, at, sizeof at);
    v[13] = static_cast<uint8_t>(bone);
    w.raw(v, sizeof v);
  }
  w.u16(triangles);
  for (uint32_t i = 0; i < triangles; ++i) {
    uint8_t t[70] = {};
    for (uint32_t c = 0; c < 3; ++c) {
      const uint32_t corner = vertices ? (i + c) % vertices : 0;
      t[2 + 2 * c] = static_cast<uint8_t>(corner);
      t[3 + 2 * c] = static_cast<uint8_t>(corner >> 8);
    }
    w.raw(t, sizeof t);
  }
  w.u16(groups);
  for (uint32_t g = 0; g < groups; ++g) {
    w.u8(0);
    w.field("group", 32);
    w.u16(per_group);
    for (uint32_t t = 0; t < per_group; ++t) w.u16((g * per_group + t) % triangles);
    w.u8((flags & 2) && materials ? g % materials % 128 : 0xFF);
  }
  w.u16(materials);
  for (uint32_t m = 0; m < materials; ++m) {
    w.field("material" + std::to_string(m % 4), 32);
    w.zeros(4 * 18 + 1);
    w.field("t" + std::to_string(m % 4) + ".tga", 128);
    w.zeros(128);
  }
  w.f32(20);
  w.f32(0);
  w.u32(first_translation);
  w.u16(joints);
  for (uint32_t j = 0; j < joints; ++j) {
    w.u8(0);
    w.field("joint" + std::to_string(j), 32);
    w.field((flags & 1) && j > 0 ? "JOINT" + std::to_string(j - 1) : "", 32);
    w.zeros(4 * 6);
    const uint32_t r = j ? other_keys : first_rotation, p = j ? other_keys : first_translation;
    w.u16(r);
    w.u16(p);
    for (uint32_t k = 0; k < r + p; ++k) {
      const float key[4] = {k / 20.0f, 0, static_cast<float>(k % 360), 0};
      w.raw(key, sizeof key);
    }
  }
  return cut(std::move(w.out), cut_at);
}

inline bytes text(const std::string& t) {
  writer w;
  w.text(t);
  return w.out;
}

// A 3DS chunk: id, its length with the header, the data.
inline void chunk(writer& w, uint16_t id, const bytes& data) {
  w.u16(id);
  w.u32(static_cast<uint32_t>(data.size() + 6));
  w.out.insert(w.out.end(), data.begin(), data.end());
}

inline bytes tds(reader& in) {
  const uint32_t materials = in.take(4), shape = in.take(1), objects = in.take(2), vertices = in.take(2),
                 faces = in.take(2), groups = in.take(4), per_group = in.take(2), naming = in.take(1),
                 cut_at = in.take(4);
  const size_t group_size = 6 + 8 + 2 + 2 * size_t{per_group};
  const size_t size = 12 + size_t{materials} * 40 +
                      size_t{objects} * (40 + 12 * size_t{vertices} + 8 * size_t{faces} + groups * group_size);
  if (size > kMostBytes || materials > (1u << 20) || groups > (1u << 20)) return {};
  writer editor;
  for (uint32_t m = 0; m < materials; ++m) {
    writer material;
    if (shape == 1 || shape == 2) chunk(material, 0xA000, text(shape == 1 ? "m" + std::to_string(m) : "m"));
    if (shape == 3) {
      writer map;
      map.zeros(8);
      chunk(map, 0xA300, text("t" + std::to_string(m) + ".tga"));
      chunk(material, 0xA200, map.out);
    }
    chunk(editor, 0xAFFF, material.out);
  }
  for (uint32_t o = 0; o < objects; ++o) {
    writer mesh, list, face_list;
    list.u16(vertices);
    for (uint32_t v = 0; v < vertices; ++v)
      for (float f : {static_cast<float>(v % 31), static_cast<float>(v % 17), 0.0f}) list.f32(f);
    chunk(mesh, 0x4110, list.out);
    face_list.u16(faces);
    for (uint32_t f = 0; f < faces; ++f)
      for (uint32_t c = 0; c < 4; ++c) face_list.u16(c < 3 && vertices ? (f + c) % vertices : 0);
    for (uint32_t g = 0; g < groups; ++g) {
      writer group;
      const bool named = naming == 0 || (naming == 2 && g % 2 == 0);
      group.text(named ? "M" + std::to_string(materials ? g % materials : 0) : "no such material");
      group.u16(per_group);
      for (uint32_t f = 0; f < per_group; ++f) group.u16(faces ? (g + f) % faces : 0);
      chunk(face_list, 0x4130, group.out);
    }
    chunk(mesh, 0x4120, face_list.out);
    writer object;
    object.text("object");
    chunk(object, 0x4100, mesh.out);
    chunk(editor, 0x4000, object.out);
  }
  writer main, file;
  chunk(main, 0x3D3D, editor.out);
  chunk(file, 0x4D4D, main.out);
  return cut(std::move(file.out), cut_at);
}

// The file a recipe makes; empty when it would be larger than kMostBytes.
inline bytes build(const uint8_t* data, size_t size, bool& is_3ds) {
  reader in{data, size};
  is_3ds = in.take(1) & 1;
  return is_3ds ? tds(in) : ms3d(in);
}

}  // namespace count_recipe
