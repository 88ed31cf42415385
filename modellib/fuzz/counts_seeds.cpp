// Writes the starting corpus of modellib_counts_fuzzer: recipes of the count
// bombs that were met (count_recipe.h gives the layout).
#include <cstdio>
#include <string>

#include "modellib/fuzz/count_recipe.h"
#include "tools/modelgen/modelgen.h"

namespace {

count_recipe::writer recipe(bool is_3ds) {
  count_recipe::writer w;
  w.u8(is_3ds ? 1 : 0);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  auto save = [&](const char* name, const count_recipe::writer& w) {
    ok &= modelgen::write_file(dir + "/" + name, w.out);
  };
  // Each shape at a size a fuzzer runs in a moment (mutations take the
  // counts to their ends), yet gigabytes or quadratic work by the old count.
  {  // 16 384 empty groups and a joint of 65 535 keys
    auto w = recipe(false);
    for (uint32_t v : {3u, 1u, 16384u, 0u, 0u, 1u, 0u, 65535u, 0u}) w.u16(v);
    w.u8(0);
    save("ms3d_empty_groups_long_joint", w);
  }
  {  // 1 024 meshes, each moved by the one joint of 65 535 keyframes
    auto w = recipe(false);
    for (uint32_t v : {64u, 1024u, 1024u, 1u, 1u, 1u, 65535u, 65535u, 0u}) w.u16(v);
    w.u8(0);
    w.u8(2);
    save("ms3d_meshes_share_poses", w);
  }
  {  // 16 384 joints, each the parent of the next
    auto w = recipe(false);
    for (uint32_t v : {3u, 1u, 1u, 1u, 0u, 16384u, 0u, 0u, 0u}) w.u16(v);
    w.u8(0xFF);
    w.u8(1);
    save("ms3d_joint_chain", w);
  }
  {  // 20 000 empty materials
    auto w = recipe(true);
    w.u32(20000);
    w.u8(0);
    save("3ds_empty_materials", w);
  }
  {  // 4 000 materials and twice as many face groups, half naming none of them
    auto w = recipe(true);
    w.u32(4000);
    w.u8(1);
    for (uint32_t v : {1u, 3u, 8000u}) w.u16(v);
    w.u32(8000);
    w.u16(1);
    w.u8(2);
    save("3ds_groups_and_materials", w);
  }
  {  // 5 000 materials each with a texture of its own
    auto w = recipe(true);
    w.u32(5000);
    w.u8(3);
    save("3ds_textured_materials", w);
  }
  {  // an object of 20 000 faces in 130 groups of their own textured material
    auto w = recipe(true);
    w.u32(130);
    w.u8(3);
    for (uint32_t v : {1u, 10000u, 20000u}) w.u16(v);
    w.u32(130);
    w.u16(150);
    w.u8(0);
    save("3ds_large_objects_many_materials", w);
  }
  return ok ? 0 : 1;
}
