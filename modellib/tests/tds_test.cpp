/*
 * Checks the 3DS reader by loading scenes built in memory with tds() and looking at the model it
 * yields: counts, bounds, how file axes and master scale turn into model positions, normals and
 * texture coordinates, how groups find their materials, and the engine calls that draw() and
 * drawFrame() make. Helpers build a one-triangle scene and edit single chunks of its written form,
 * so each broken case differs from a good file in one place. Every refused file must leave an
 * empty model and two or more log lines, the first naming models/test.3ds.
 */
#include <cmath>

#include "modellib/tests/model_fixture.h"

using namespace modelgen;

namespace {

class TdsTest : public ModelTest {};

// One triangle (0,0,0), (1,0,0), (0,1,0) in the file's axes with the given
// master scale (none when negative), in a group of material "m".
TdsScene triangle_scene(float scale) {
  TdsScene s;
  // A negative scale writes no master scale at all; masterScale is stored regardless, but the flag
  // decides whether it goes into the file.
  s.hasMasterScale = scale >= 0;
  s.masterScale = scale;
  TdsMaterial m;
  m.name = "m";
  m.texture = "m.tga";
  s.materials.push_back(m);
  TdsObject o;
  // Vertex 1 sits at file (1, 2, 3) so each axis shows where it ends up; vertices 0 and 2 lie at
  // the origin and on file y.
  o.vertices = {0, 0, 0, 1, 2, 3, 0, 1, 0};
  o.texcoords = {0, 0, 1, 0, 0, 1};
  o.faces = {{0, 1, 2}};
  // One group, named after the only material, holds face 0, the only face, so every triangle
  // belongs to a mesh.
  o.groups = {{"m", {0}}};
  s.objects.push_back(o);
  return s;
}

TEST_F(TdsTest, TwoMaterialsOneUnused) {
  auto m = tds(two_material_scene());
  EXPECT_EQ(m->typeID(), 1);
  EXPECT_EQ(m->numMeshes, 2);
  EXPECT_EQ(m->numMaterials, 2);
  // A box has 8 corners and 12 triangles, all in the first material's group.
  EXPECT_EQ(m->numVertices, 8);
  EXPECT_EQ(m->numTriangles, 12);
  EXPECT_EQ(m->numJoints, 0);
  EXPECT_FLOAT_EQ(m->fps, 30);
  EXPECT_EQ(m->totalFrames, 0);
  EXPECT_EQ(m->meshes[0].numTriangles, 12);
  EXPECT_EQ(m->meshes[1].numTriangles, 0);
  EXPECT_EQ(m->meshes[1].materialIndex, 1);
  // Materials are known by their texture names.
  EXPECT_STREQ(m->materials[0].name, "red.tga");
  EXPECT_STREQ(m->materials[1].name, "blue.tga");
  EXPECT_EQ(m->materials[0].textureName, nullptr);
  EXPECT_EQ(materials(), (std::vector<std::string>{"red.tga", "blue.tga"}));
  EXPECT_FLOAT_EQ(m->materialColors[0].diffuse[0], 1);
  EXPECT_FLOAT_EQ(m->materialColors[0].diffuse[1], 0);
  EXPECT_FLOAT_EQ(m->materialColors[0].diffuse[3], 0);
  // The unused material still gets a mesh with zero triangles, and the load logs this line for it.
  EXPECT_TRUE(fake::logged("^1ERROR: ^3Model mesh is NULL! ^7MeshID=1  material='blue.tga'  numTri=0"));
  // The unused material's mesh has no triangles, so no engine mesh.
  ASSERT_EQ(engine_.r.made.size(), 1u);
  EXPECT_TRUE(engine_.r.made[0]->uploaded);
  EXPECT_EQ(m->meshBuffers[1], nullptr);
  // File z is up: the box spans file z 0..2, which becomes y.
  EXPECT_FLOAT_EQ(m->min.y, 0);
  EXPECT_FLOAT_EQ(m->max.y, 2);
  EXPECT_FLOAT_EQ(m->center.y, 1);
  EXPECT_FLOAT_EQ(m->bound_radius, std::sqrt(6.0f));
}

TEST_F(TdsTest, AxesAndMasterScale) {
  struct Case {
    float scale;
    float x, y, z;
  } cases[] = {{1, -1, 3, 2}, {2, -2, 6, 4}, {-1, -1, 3, 2} /* no master scale: 1 */};
  for (const Case& c : cases) {
    auto m = tds(triangle_scene(c.scale));
    ASSERT_EQ(m->numVertices, 3);
    EXPECT_FLOAT_EQ(m->vertices[1].position[0], c.x) << c.scale;
    EXPECT_FLOAT_EQ(m->vertices[1].position[1], c.y) << c.scale;
    EXPECT_FLOAT_EQ(m->vertices[1].position[2], c.z) << c.scale;
    // With no joints the animated position starts equal to the rest position.
    EXPECT_FLOAT_EQ(m->vertices[1].animatedPosition[1], c.y);
    EXPECT_EQ(m->vertices[1].boneId, -1);
  }
}

TEST_F(TdsTest, NormalsAndTextureCoordinates) {
  TdsScene s = triangle_scene(1);
  // All three corners lie in the file's xy plane, so every corner gets the same flat normal.
  s.objects[0].vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  auto m = tds(s);
  ASSERT_EQ(m->numTriangles, 1);
  const ModelTriangle& t = m->triangles[0];
  // (Pc - Pa) x (Pb - Pa) with Pb = (-1, 0, 0), Pc = (0, 0, 1).
  for (int c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(t.normals[c][0], 0);
    EXPECT_FLOAT_EQ(t.normals[c][1], -1);
    EXPECT_FLOAT_EQ(t.normals[c][2], 0);
  }
  EXPECT_FLOAT_EQ(t.s[1], 1);
  EXPECT_FLOAT_EQ(t.t[2], 1);  // v is kept as it is
}

TEST_F(TdsTest, SmoothNormalsAreAveragedPerVertex) {
  auto m = tds(two_material_scene());
  // A box corner is shared by three faces: its normal points out along the diagonal.
  for (int i = 0; i < m->numTriangles; ++i) {
    for (int c = 0; c < 3; ++c) {
      const float* n = m->triangles[i].normals[c];
      const float* p = m->vertices[m->triangles[i].vertexIndices[c]].position;
      EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1, 1e-5);
      // The dot product of the normal with the corner's offset from the box centre (0, 1, 0); a
      // normal along the diagonal gives sqrt(3), about 1.73, for a corner at (±1, ±1, ±1) from it.
      float out = n[0] * p[0] + n[1] * (p[1] - 1) + n[2] * p[2];
      EXPECT_GT(std::fabs(out), 0.5f);
    }
  }
}

TEST_F(TdsTest, MissingTextureCoordinatesReadAsZero) {
  TdsScene s = triangle_scene(1);
  // Two floats cover vertex 0 only; vertices 1 and 2 have none and must read 0 in s and t alike.
  s.objects[0].texcoords = {0.5f, 0.5f};  // for vertex 0 only
  auto m = tds(s);
  ASSERT_EQ(m->numTriangles, 1);
  EXPECT_FLOAT_EQ(m->triangles[0].s[0], 0.5f);
  EXPECT_FLOAT_EQ(m->triangles[0].s[1], 0);
  EXPECT_FLOAT_EQ(m->triangles[0].t[2], 0);
}

TEST_F(TdsTest, GroupsResolveToTheLastMaterialOfTheirName) {
  TdsScene s = triangle_scene(1);
  TdsMaterial again = s.materials[0];
  again.texture = "again.tga";
  s.materials.push_back(again);
  // The transparency chunk is set on the first material, which no group uses once the second one
  // takes the name.
  s.materials[0].transparencyChunk = true;
  auto m = tds(s);
  EXPECT_EQ(m->meshes[0].numTriangles, 0);
  EXPECT_EQ(m->meshes[1].numTriangles, 1);
  EXPECT_EQ(m->transparency, 0);
}

TEST_F(TdsTest, FacesInNoGroupAreNotCounted) {
  TdsScene s = triangle_scene(1);
  // These two faces are in no group: they count nowhere, and the engine mesh keeps three corners
  // for the one grouped face.
  s.objects[0].faces.push_back({2, 1, 0});
  s.objects[0].faces.push_back({0, 2, 1});
  auto m = tds(s);
  EXPECT_EQ(m->numTriangles, 1);
  EXPECT_EQ(m->meshes[0].numTriangles, 1);
  EXPECT_EQ(engine_.r.made[0]->vertex_count, 3);
}

TEST_F(TdsTest, UnknownGroupMaterialFallsBackToTheFirst) {
  TdsScene s = triangle_scene(1);
  s.objects[0].groups[0].material = "nothing";
  auto m = tds(s);
  EXPECT_EQ(m->meshes[0].numTriangles, 1);
  // With no materials at all the group draws nothing.
  s.materials.clear();
  m = tds(s);
  EXPECT_EQ(m->numMeshes, 0);
  EXPECT_EQ(m->numTriangles, 0);
  EXPECT_EQ(m->numVertices, 3);
}

TEST_F(TdsTest, LongObjectNamesDoNotDerailTheChunks) {
  TdsScene s = triangle_scene(1);
  // Exactly 32 characters long, the whole name.
  s.objects[0].name = "a_name_of_thirty_two_characters_";
  auto m = tds(s);
  EXPECT_EQ(m->numTriangles, 1);
  EXPECT_EQ(m->numVertices, 3);
}

TEST_F(TdsTest, DrawUsesEachMaterialsColours) {
  auto m = tds(two_material_scene());
  fake::calls().clear();
  m->draw();
  // The second material's mesh has no triangles: nothing is drawn for it.
  EXPECT_EQ(fake::calls(), (std::vector<std::string>{"material default", "material 1 0 0", "begin 100", "draw 0",
                                                     "end 100", "material default"}));
  fake::calls().clear();
  // drawFrame wraps each drawn mesh in push and pop, which draw() does not.
  m->drawFrame(7, 99, 0.3f);  // arguments are ignored
  EXPECT_EQ(fake::calls(), (std::vector<std::string>{"material default", "material 1 0 0", "push", "begin 100",
                                                     "draw 0", "end 100", "pop", "material default"}));
}

// A scene's main chunk with one chunk inside the object's face list edited.
Chunk main_chunk() { return tds_main_chunk(triangle_scene(1)); }
// editor is the main chunk's second child; object_mesh is the first child of editor's last child,
// whose own first child holds the vertex list.
Chunk& editor(Chunk& main) { return main.children[1]; }
Chunk& object_mesh(Chunk& main) { return editor(main).children.back().children[0]; }

TEST_F(TdsTest, BrokenFilesAreRefused) {
  std::vector<std::pair<const char*, bytes>> cases;
  cases.push_back({"empty file", {}});
  // Four bytes, two short of a chunk header's 2-byte id and 4-byte length.
  cases.push_back({"truncated header", bytes{0x4D, 0x4D, 6, 0}});
  {
    Chunk c = main_chunk();
    c.length = 5;
    cases.push_back({"main chunk shorter than its header", write_chunk(c)});
  }
  {
    Chunk c = main_chunk();
    c.length = 1 << 20;
    cases.push_back({"main chunk longer than the file", write_chunk(c)});
  }
  {
    Chunk c = main_chunk();
    editor(c).children[0].length = 0;
    cases.push_back({"zero-length chunk", write_chunk(c)});
  }
  {
    Chunk c = main_chunk();
    // A length of 400 reaches beyond the chunk that holds this one.
    object_mesh(c).children[0].length = 400;
    cases.push_back({"child past its parent", write_chunk(c)});
  }
  {
    Chunk c = main_chunk();
    // Only the low byte of the count is changed, to 200 vertices, far more than the three the
    // chunk holds.
    object_mesh(c).children[0].data[0] = 200;  // vertex count past the chunk
    cases.push_back({"vertex list past its chunk", write_chunk(c)});
  }
  {
    TdsScene s = triangle_scene(1);
    s.objects[0].faces[0].c = 3;
    cases.push_back({"face corner past the vertices", write_3ds(s)});
  }
  {
    TdsScene s = triangle_scene(1);
    s.objects[0].groups[0].faces = {0, 1};
    cases.push_back({"group face past the faces", write_3ds(s)});
  }
  {
    Chunk c = main_chunk();
    Chunk& name = editor(c).children.back();
    name.data.pop_back();                                  // the object name's terminator
    name.data.insert(name.data.end(), 40, uint8_t('x'));  // and the chunks after it are gone
    name.children.clear();
    cases.push_back({"object name without an end", write_chunk(c)});
  }
  {
    // 101 chunks of one id, each holding only the next, placed inside a main chunk.
    Chunk deep(0x3D3D);
    for (int i = 0; i < 100; ++i) {
      Chunk outer(0x3D3D);
      outer.children.push_back(deep);
      deep = outer;
    }
    Chunk c(0x4D4D);
    c.children.push_back(deep);
    cases.push_back({"nesting without end", write_chunk(c)});
  }
  // Each case must give an empty model, the load error line, and a first log line naming the file.
  for (auto& [what, data] : cases) {
    fake::log_lines().clear();
    auto m = tds(data);
    expect_empty(*m);
    EXPECT_TRUE(fake::logged(" ^1LOAD ERROR!")) << what;
    ASSERT_GE(fake::log_lines().size(), 2u) << what;
    EXPECT_EQ(fake::log_lines()[0].rfind("^1Model file^5 models/test.3ds^1: ", 0), 0u) << fake::log_lines()[0];
  }
}

TEST_F(TdsTest, EveryTruncationIsRefused) {
  const bytes whole = write_3ds(two_material_scene());
  // Every prefix of the file, from empty to one byte short of whole, must load no mesh.
  for (size_t n = 0; n < whole.size(); ++n) {
    auto m = tds(bytes(whole.begin(), whole.begin() + n));
    ASSERT_EQ(m->numMeshes, 0) << n;
  }
}

}  // namespace
