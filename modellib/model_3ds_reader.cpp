// The 3DS chunk reader. Every chunk is a 16-bit id and a 32-bit length that
// counts its 6-byte header; a chunk must be at least that long and must end
// inside its parent, so the walk always moves forward and stays in the file.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/memory/memory_refusal.h"
#include "modellib/byte_reader.h"
#include "modellib/model_3ds_scene.h"
#include "modellib/model_internal.h"

namespace {

// Real files nest five or six levels; deeper nesting is a broken file.
constexpr int kMaxDepth = 32;

struct chunk_walk {
  byte_reader in;
  Scene3DS* scene;
  Object3DS* object = nullptr;      // the triangle mesh being read
  Material3DS* material = nullptr;  // the material being read
  char objectName[16] = {};
  char* why;
  size_t why_size;

  bool refuse(const char* format, unsigned id, size_t at) {
    std::snprintf(why, why_size, format, id, static_cast<unsigned long>(at));
    return false;
  }

  // Reserves what one more record of `bytes` takes (twice over, for the
  // arrays that grow by doubling; its texts and arrays take no more than
  // their bytes in the file), a mebibyte at a time. False, with the
  // reason, when the race's memory budget has no room for it.
  bool room_for(size_t bytes, const char* what) {
    constexpr size_t kStep = size_t{1} << 20;
    scene->recordBytes += 2 * bytes;
    if (scene->recordBytes <= scene->held.bytes()) return true;
    const size_t bytes_held = (scene->recordBytes / kStep + 1) * kStep;
    if (scene->held.take(memory_use::model, bytes_held)) return true;
    memory_refusal(why, why_size, memory_use::model, (std::string("its ") + what).c_str(), bytes_held, false,
                   kModelLeftOut);
    return false;
  }

  // Reads one chunk header inside [pos, end): id and the chunk's end.
  bool header(size_t end, uint16_t& id, size_t& chunk_end) {
    size_t start = in.pos;
    if (end - start < 6) return refuse("chunk %04x at %lu: bytes left over in its parent", 0, start);
    id = in.u16();
    uint32_t length = in.u32();
    if (length < 6) return refuse("chunk %04x at %lu is shorter than its header", id, start);
    if (length > end - start) return refuse("chunk %04x at %lu runs past its parent", id, start);
    chunk_end = start + length;
    return true;
  }

  bool children(size_t end, int depth) {
    if (depth > kMaxDepth) return refuse("chunk %04x at %lu is nested too deeply", 0, in.pos);
    while (in.pos < end) {
      uint16_t id;
      size_t chunk_end;
      if (!header(end, id, chunk_end) || !chunk(id, chunk_end, depth)) return false;
      in.pos = chunk_end;
    }
    return true;
  }

  // Data of a chunk that must hold `need` bytes before its end.
  bool room(size_t need, size_t end, uint16_t id) {
    if (end - in.pos < need) return refuse("chunk %04x at %lu is shorter than its contents", id, in.pos);
    return true;
  }

  bool colour(float* rgba, size_t end, uint16_t id) {
    if (!room(9, end, id)) return false;
    in.skip(6);  // the colour sub-chunk's header
    for (int i = 0; i < 3; ++i) rgba[i] = in.u8() / 255.0f;
    rgba[3] = 0;
    return true;
  }

  bool chunk(uint16_t id, size_t end, int depth) {
    switch (id) {
      case 0x3D3D:  // editor
      case 0xA050:  // transparency: its value is not used
        return children(end, depth + 1);
      case 0x0100:
        if (!room(4, end, id)) return false;
        scene->masterScale = in.f32();
        scene->hasMasterScale = true;
        return true;
      case 0x4000: {
        // Names longer than 15 characters are cut; the rest is skipped, not misread as chunks.
        if (!in.zero_text(end, objectName, sizeof objectName))
          return refuse("object name in chunk %04x at %lu is not terminated", id, in.pos);
        return children(end, depth + 1);
      }
      case 0x4100:
        if (!room_for(sizeof(Object3DS), "objects")) return false;
        scene->objects.emplace_back();
        object = &scene->objects.back();
        std::memcpy(object->name, objectName, sizeof objectName);
        if (!children(end, depth + 1)) return false;
        object = nullptr;
        return true;
      case 0x4110: {
        if (!object) return true;
        if (!room(2, end, id)) return false;
        size_t count = in.u16();
        if (!room(count * 12, end, id)) return false;
        object->vertices.resize(count * 3);
        for (float& v : object->vertices) v = in.f32();
        return true;
      }
      case 0x4120: {
        if (!object) return true;
        if (!room(2, end, id)) return false;
        size_t count = in.u16();
        if (!room(count * 8, end, id)) return false;
        object->faces.resize(count);
        object->groups.clear();
        for (Face3DS& f : object->faces) {
          f.a = in.u16();
          f.b = in.u16();
          f.c = in.u16();
          f.flags = in.u16();
        }
        return children(end, depth + 1);
      }
      case 0x4130: {
        if (!object) return true;
        MaterialGroup3DS group;
        char name[256];
        if (!in.zero_text(end, name, sizeof name))
          return refuse("material name in chunk %04x at %lu is not terminated", id, in.pos);
        if (!room_for(sizeof(MaterialGroup3DS), "material groups")) return false;
        group.name = name;
        if (!room(2, end, id)) return false;
        size_t count = in.u16();
        if (!room(count * 2, end, id)) return false;
        group.faces.resize(count);
        for (uint16_t& f : group.faces) {
          f = in.u16();
          if (f >= object->faces.size()) return refuse("chunk %04x at %lu names a face the object lacks", id, in.pos);
        }
        object->groups.push_back(std::move(group));
        return true;
      }
      case 0x4140: {
        if (!object) return true;
        if (!room(2, end, id)) return false;
        size_t count = in.u16();
        if (!room(count * 8, end, id)) return false;
        object->texcoords.resize(count * 2);
        for (float& v : object->texcoords) v = in.f32();
        return true;
      }
      case 0x4160:
        if (!object) return true;
        if (!room(48, end, id)) return false;
        in.floats(object->axes, 12);
        object->hasMatrix = true;
        return true;
      case 0xAFFF: {
        if (!room_for(sizeof(Material3DS), "materials")) return false;
        Material3DS read;
        material = &read;
        bool ok = children(end, depth + 1);
        material = nullptr;
        if (ok) scene->materials.push_back(std::move(read));
        return ok;
      }
      case 0xA000: {
        if (!material) return true;
        char name[256];
        in.fixed_text(end - in.pos, name, sizeof name);
        material->name = name;
        return true;
      }
      case 0xA010:
        return !material || colour(material->ambient, end, id);
      case 0xA020:
        return !material || colour(material->diffuse, end, id);
      case 0xA030:
        return !material || colour(material->specular, end, id);
      case 0xA040:
        if (!material) return true;
        if (!room(8, end, id)) return false;
        in.skip(6);
        material->shininess = in.u16() / 100.0f;
        return true;
      case 0xA200: {
        if (!material) return true;
        if (!room(14, end, id)) return false;
        in.skip(8);  // the strength sub-chunk
        uint16_t sub = in.u16();
        in.skip(4);
        char name[256];
        if (sub != 0xA300) return true;
        if (!in.zero_text(end, name, sizeof name))
          return refuse("texture name in chunk %04x at %lu is not terminated", id, in.pos);
        material->textureName = name;
        return true;
      }
      default:
        return true;  // skipped by its length
    }
  }
};

}  // namespace

Scene3DS* model3ds_parse(const uint8_t* data, size_t size, char* why, size_t why_size) {
  Scene3DS* scene = new Scene3DS();
  chunk_walk walk{byte_reader(data, size), scene, nullptr, nullptr, {}, why, why_size};
  uint16_t id = 0;
  size_t end = 0;
  bool ok = walk.header(size, id, end);
  if (ok && id != 0x4D4D) ok = walk.refuse("first chunk %04x at %lu is not the main chunk", id, 0);
  if (ok) ok = walk.children(end, 1);
  if (!ok) {
    model3ds_free(scene);
    return nullptr;
  }
  return scene;
}

void model3ds_free(Scene3DS* scene) { delete scene; }
