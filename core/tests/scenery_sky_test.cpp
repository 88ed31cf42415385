/*
 * Tests the cube sky and the cloud dome through the scenery fixture. Each test writes a
 * description file with put, builds the object through its factory and hands it to keep, then
 * reads back what the fake renderer recorded: the meshes in engine_.r.made and the call log in
 * calls(). sky_wrap_offset is tested on its own, with edge values.
 */
#include <cmath>
#include <limits>

#include "core/tests/scenery_fixture.h"
#include "core/world/obj_skybox.h"
#include "core/world/scenery_factories.h"
#include "core/world/obj_kit.h"

namespace {

using namespace scenery_test;
using Calls = std::vector<std::string>;

class SkyBox : public SceneryTest {
 protected:
  // Each call writes the same description again and builds a new sky, so a second call gives a
  // second sky over the same five textures.
  obj_skybox* make() {
    put("skyboxes/clear.dat",
        "name Clear\ntexture_bk bk.tga\ntexture_lf lf.tga\ntexture_ft ft.tga\n"
        "texture_rt rt.tga\ntexture_up up.tga\nsize 500\norigo 1 2 3\n");
    return keep<obj_skybox>(new_skybox("clear"));
  }
};

TEST_F(SkyBox, FiveFacesAroundTheEye) {
  obj_skybox* sky = make();
  EXPECT_EQ(sky->getType(), OBJ_SKYBOX);
  EXPECT_STREQ(sky->getString(ATTR_NAME), "Clear");
  EXPECT_FLOAT_EQ(sky->position.y, 2);
  // Loaded up, ft, bk, lf, rt; kept in face order up, bk, lf, ft, rt.
  EXPECT_EQ(texture_.names, (std::vector<std::string>{"up.tga", "ft.tga", "bk.tga", "lf.tga", "rt.tga"}));
  // The expected ids are slots 10 to 14 handed out in load order (up 10, ft 11, bk 12, lf 13, rt
  // 14), read back in face order.
  EXPECT_EQ(std::vector<int>(sky->faceMaterials, sky->faceMaterials + 5), (std::vector<int>{10, 12, 13, 11, 14}));
  ASSERT_EQ(engine_.r.made.size(), 5u);
  for (const fake::mesh* face : engine_.r.made) {
    EXPECT_EQ(face->vertex_count, 6);
    EXPECT_EQ(face->mesh_type, 1);
    EXPECT_TRUE(face->uploaded);
  }
  // Mesh 0 is the top face, so every one of its vertices sits at y = size, 500.
  for (const fake::vertex& v : engine_.r.made[0]->data) EXPECT_FLOAT_EQ(v.y, 500);  // the top
  EXPECT_FLOAT_EQ(engine_.r.made[1]->data[0].x, 500);
  EXPECT_FLOAT_EQ(engine_.r.made[3]->data[2].z, 500);

  // The draw translates by the eye, not by origo, so the box stays centred on the viewer wherever
  // it moves.
  engine_.r.eye = Vector3(7, 8, 9);
  calls().clear();
  sky->draw();
  // Each face is drawn between a begin and an end of its own material, in face order, and push/pop
  // wrap the whole sky.
  EXPECT_EQ(calls(), (Calls{"push", "translate 7 8 9", "begin 10", "draw 0", "end 10", "begin 12", "draw 1",
                            "end 12", "begin 13", "draw 2", "end 13", "begin 11", "draw 3", "end 11",
                            "begin 14", "draw 4", "end 14", "pop"}));
  sky->kill();
  EXPECT_EQ(sky->state, OBJ_DEAD);
  EXPECT_EQ(fake::meshes_deleted(), 5);
  calls().clear();
  // A dead sky draws nothing at all.
  sky->draw();
  EXPECT_TRUE(calls().empty());
}

// A sky holds its materials while it lives: a second sky of the same
// textures shares their slots, and the slots are freed when the last sky
// that holds them is gone.
TEST_F(SkyBox, MaterialsAreGivenBackWhenTheLastSkyGoes) {
  make();
  obj_skybox* second = make();
  calls().clear();
  // Dropping the first sky frees nothing, because the second still holds the same slots.
  objects_.front().reset();
  EXPECT_TRUE(calls().empty());
  objects_.back().reset();
  (void)second;
  EXPECT_EQ(calls(), (Calls{"free 10", "free 12", "free 13", "free 11", "free 14"}));  // in face order
}

TEST_F(SkyBox, TextureRowsFlipOnlyUnderDirect3DWithTga) {
  struct Case {
    int api;
    int compressed;
    float t0;
  } cases[] = {{API_DIRECT3D9, 0, 0.999f}, {API_DIRECT3D9, 1, 0.001f}, {API_OPENGL, 0, 0.001f}};
  for (const Case& c : cases) {
    engine_.record.api_type = c.api;
    texture_.use_compressed = c.compressed;
    engine_.r.made.clear();
    make();
    for (const fake::mesh* face : engine_.r.made) {
      EXPECT_FLOAT_EQ(face->data[0].u, 0.999f);
      EXPECT_NEAR(face->data[0].v, c.t0, 1e-6) << c.api << " " << c.compressed;
    }
  }
}

TEST_F(SkyBox, MissingDescriptionFails) {
  // "none" is never written, so both factories throw.
  EXPECT_THROW(new_skybox("none"), obj_load_error);
  EXPECT_THROW(new_skybox2("none"), obj_load_error);
}

class SkyDome : public SceneryTest {
 protected:
  // Speeds are per second and are divided by 100 into offsets. For example, 250 over 15 s gives
  // 37.5 turns.
  obj_skybox2* make(const std::string& speed = "10 -10 0 250") {
    put("skyboxes/dusk.sb2",
        "name Dusk\ntexture clouds.tga\nsize_up 100\nsize_down 200\nsize_xx 80\nsize_zz -20\n"
        "texture_scale 1\norigo 0 -5 0\ncolor_up 0.1 0.2 0.3\ncolor_down 0.4 0.5 0.6\n"
        "color_clouds 1 1 0.9 0.5\nspeed " + speed + "\n");
    return keep<obj_skybox2>(new_skybox2("dusk"));
  }
};

TEST_F(SkyDome, TopDownProjectionAcrossTheBottomRing) {
  obj_skybox2* dome = make();
  EXPECT_EQ(dome->getType(), OBJ_SKYBOX2);
  EXPECT_STREQ(dome->getString(ATTR_NAME), "Dusk");
  ASSERT_EQ(engine_.r.made.size(), 1u);
  const fake::mesh& mesh = *engine_.r.made[0];
  EXPECT_EQ(mesh.vertex_count, 30);
  EXPECT_EQ(mesh.mesh_type, 1);
  EXPECT_TRUE(mesh.uploaded);
  // On the top ring, x = -size_up (-100) and y = size_xx (80), and the texture coordinates fall
  // inside the image at 0.25 and 0.75.
  const fake::vertex& top = mesh.data[0];  // (-U, H, U)
  EXPECT_FLOAT_EQ(top.x, -100);
  EXPECT_FLOAT_EQ(top.y, 80);
  EXPECT_FLOAT_EQ(top.u, 0.25f);
  EXPECT_FLOAT_EQ(top.v, 0.75f);
  // On the bottom ring, y = size_zz (-20), and the texture reaches its corner (0, 1).
  const fake::vertex& bottom = mesh.data[2];  // (-D, Z, D)
  EXPECT_FLOAT_EQ(bottom.y, -20);
  EXPECT_FLOAT_EQ(bottom.u, 0);
  EXPECT_FLOAT_EQ(bottom.v, 1);
  // The shader's record: top colour and scale, bottom colour and flip flag, clouds.
  const material_colors& c = dome->shaderColors;
  // The alpha slots carry extra values: ambient[3] is texture_scale, diffuse[3] is the flip flag
  // (0 off Direct3D) and specular[3] is the cloud alpha.
  EXPECT_EQ(std::vector<float>(c.ambient, c.ambient + 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(std::vector<float>(c.diffuse, c.diffuse + 4), (std::vector<float>{0.4f, 0.5f, 0.6f, 0}));
  EXPECT_EQ(std::vector<float>(c.specular, c.specular + 4), (std::vector<float>{1, 1, 0.9f, 0.5f}));
  EXPECT_FLOAT_EQ(c.shininess, 0);

  // Under Direct3D the top vertex's v flips from 0.75 to 0.25, and the flag in diffuse[3] becomes
  // 1.
  engine_.record.api_type = API_DIRECT3D9;
  obj_skybox2* flipped = make();
  EXPECT_FLOAT_EQ(engine_.r.made[1]->data[0].v, 0.25f);
  EXPECT_FLOAT_EQ(flipped->shaderColors.diffuse[3], 1);
}

TEST_F(SkyDome, CloudsDriftAndWrapAndTheDomeFollowsTheEye) {
  obj_skybox2* dome = make();
  // Time is in milliseconds: 15000 gives a dt of 15 s.
  input_.now += 15000;
  dome->update();
  EXPECT_FLOAT_EQ(dome->dt, 15);
  // 10 × 15 / 100 = 1.5, which wraps to 0.5.
  EXPECT_NEAR(dome->cloudOffset[0], 0.5f, 1e-5);  // 1.5 wrapped once
  EXPECT_NEAR(dome->cloudOffset[1], 0.5f, 1e-5);  // -1.5 wrapped twice
  EXPECT_FLOAT_EQ(dome->cloudOffset[2], 0);
  EXPECT_NEAR(dome->cloudOffset[3], 0.5f, 1e-4);  // 37.5 turns
  obj_skybox2* back = make("-10 0 0 0");
  input_.now += 1000;
  back->update();
  // -10 × 1 / 100 = -0.1, which wraps to 0.9.
  EXPECT_NEAR(back->cloudOffset[0], 0.9f, 1e-6);

  engine_.r.eye = Vector3(1, 2, 3);
  calls().clear();
  dome->draw();
  // The translate is the eye (1,2,3) plus origo (0,-5,0). "radii" passes material 10 and the four
  // cloud offsets. The material is set to color_down for the draw and then reset to default.
  EXPECT_EQ(calls(), (Calls{"push", "translate 1 -3 3", "material 0.4 0.5 0.6", "begin 10",
                            "radii 10 0.5 0.5 0 0.5", "draw 0", "end 10", "material default", "pop"}));
  dome->kill();
  calls().clear();
  dome->draw();
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(fake::meshes_deleted(), 1);
}

TEST(SkyWrap, OffsetsStayWithinOneTurn) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float in, out;
  } cases[] = {{0.25f, 0.25f}, {1, 1}, {2, 1}, {1.5f, 0.5f}, {-0.25f, 0.75f}, {-1, 0}, {inf, 0}, {-inf, 0},
               {std::nanf(""), 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(sky_wrap_offset(c.in), c.out) << c.in;
}

}  // namespace
