// Models as large as their format allows, bounded by the memory they take:
// 3DS files around the old triangle cap and past it, the race's budget
// refusing one, and materials past the 128 an MS3D file may name, each with
// the slot of its texture and drawn with it (or plain when it has none).
#include <string>
#include <vector>

#include "common/memory/memory_ledger.h"
#include "common/tests/peak_memory.h"
#include "modellib/tests/model_fixture.h"

using namespace modelgen;

namespace {

class ModelBudgetTest : public ModelTest {
 protected:
  void TearDown() override {
    memory_set_limit(0);
    ModelTest::TearDown();
  }
};

// The whole file loads, and what it takes is held in the budget while the
// model lives.
TEST_F(ModelBudgetTest, LargeTdsLoadsWholeAndHoldsItsMemory) {
  struct Case {
    int triangles, per_object;
  } cases[] = {
      {524289, 32768},  // one past the old cap
      {600000, 60000},  // ten objects of 60 000 faces, a 6 MB file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.triangles);
    const size_t before = memory_held_by(memory_use::model);
    {
      peak_memory watch;
      auto m = tds(grid_3ds(c.triangles, c.per_object));
      ASSERT_EQ(m->numTriangles, c.triangles);
      EXPECT_EQ(m->numMeshes, 1);
      EXPECT_EQ(m->meshes[0].numTriangles, c.triangles);
      EXPECT_NE(m->meshBuffers[0], nullptr);
      EXPECT_EQ(m->materials[0].materialId, 100);
      EXPECT_EQ(m->meshes[0].triangleIndices[c.triangles - 1], c.triangles - 1);
      const size_t held = memory_held_by(memory_use::model) - before;
      EXPECT_EQ(held, m->memoryHeld);
      // What is held covers what the model took here (its records and the
      // recording engine's meshes), and is no more than the budget allows.
      EXPECT_GE(held, static_cast<size_t>(watch.growth_mib()) << 20);
      EXPECT_LT(held, size_t{1100} * c.triangles);
    }
    EXPECT_EQ(memory_held_by(memory_use::model), before);
  }
}

// Past the budget a model is refused before it is built, with one line
// naming its file; the next model that fits loads, and a removed one gives
// its memory back.
TEST_F(ModelBudgetTest, ModelPastTheBudgetIsRefusedWithOneLine) {
  memory_set_limit(size_t{64} << 20);
  const bytes file = write_3ds(grid_3ds(200000, 50000));
  fake::log_lines().clear();
  peak_memory watch;
  auto big = tds(file);
  expect_empty(*big);
  EXPECT_LT(watch.growth_mib(), 48);
  EXPECT_EQ(memory_held_by(memory_use::model), 0u);
  int lines = 0;
  for (const std::string& l : fake::log_lines())
    lines += l.rfind("^1Model file^5 models/test.3ds^1: Not enough memory for its 200000 triangles (models): it would "
                     "take ",
                     0) == 0 &&
             l.ends_with(" of the 64 MiB they may take; the model is left out.");
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(materials().empty());

  auto small = tds(grid_3ds(20000));
  EXPECT_EQ(small->numTriangles, 20000);
  EXPECT_GT(memory_held_by(memory_use::model), 0u);
  small.reset();
  EXPECT_EQ(memory_held_by(memory_use::model), 0u);
}

// Every material has its texture's slot, and each mesh draws through its own
// material's slot, or plain (texturing off, no slot) when it has none.
TEST_F(ModelBudgetTest, EveryTdsMaterialGetsItsTexturesSlot) {
  struct Case {
    int materials, textures, plain_every;
  } cases[] = {
      {128, 1, 1000}, {129, 1, 1000}, {300, 1, 1000}, {300, 7, 1000}, {300, 7, 50}, {130, 130, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.materials) + " materials over " + std::to_string(c.textures) + " textures");
    materials().clear();
    mlib_setLoadMaterial(+[](char* name) { return std::string(name).rfind("none", 0) == 0 ? -1 : load_material(name); });
    auto m = tds(many_material_scene(c.materials, c.textures, c.plain_every));
    ASSERT_EQ(m->numMaterials, c.materials);
    ASSERT_EQ(m->numMeshes, c.materials);
    std::vector<std::string> expected = {"material default"};
    for (int k = 0; k < c.materials; ++k) {
      const ModelMaterial& mat = m->materials[k];
      const bool plain = k % c.plain_every == c.plain_every - 1;
      if (plain) {
        EXPECT_EQ(mat.materialId, -1) << k;
      } else {
        // The slot of the first material naming the same texture.
        const int first = k % c.textures;
        EXPECT_EQ(mat.materialId, m->materials[first].materialId) << k;
        EXPECT_GE(mat.materialId, 100) << k;
      }
      EXPECT_EQ(m->meshes[k].materialIndex, k);
      const std::string draw = "draw " + std::to_string(static_cast<fake::mesh*>(m->meshBuffers[k])->number);
      expected.push_back("material 0.784314 0.784314 0.784314");
      if (plain) {
        expected.push_back("texturing 0");
        expected.push_back(draw);
      } else {
        expected.push_back("begin " + std::to_string(mat.materialId));
        expected.push_back(draw);
        expected.push_back("end " + std::to_string(mat.materialId));
      }
    }
    expected.push_back("material default");
    fake::calls().clear();
    m->draw();
    EXPECT_EQ(fake::calls(), expected);
  }
  mlib_setLoadMaterial(load_material);
}

}  // namespace
