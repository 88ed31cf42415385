#pragma once
// The sky around the camera: a box of five textured faces described by
// "skyboxes\<name>.dat", and a dome (a truncated pyramid open at the bottom)
// with drifting cloud layers described by "skyboxes\<name>.sb2". Both stay
// centred on the camera eye and collide with nothing.
#include <cstdint>

#include "core/world/obj_world.h"
#include "core/world/scenery_mesh.h"
#include "engine/mox23.h"

class MOX_EXPORT obj_skybox : public obj_world {
 public:
  // Throws obj_load_error when the description cannot be read.
  explicit obj_skybox(const char* name);
  ~obj_skybox() override;

  int getType() override { return OBJ_SKYBOX; }
  collide_reach reach() override { return kReachesNothing; }
  void kill() override;
  void draw() override;
  const char* getString(int id) override;

  float size = 0;           // half the edge
  int faceMaterials[5] = {-1, -1, -1, -1, -1};  // up, bk, lf, ft, rt
  char name[255] = {};
  char textures[5][255] = {};  // texture names in face order
  scenery_meshes faces;     // six vertices each, in the same order
};

class MOX_EXPORT obj_skybox2 : public obj_world {
 public:
  // Throws obj_load_error when the description cannot be read.
  explicit obj_skybox2(const char* name);
  ~obj_skybox2() override;

  int getType() override { return OBJ_SKYBOX2; }
  collide_reach reach() override { return kReachesNothing; }
  void kill() override;
  void draw() override;
  void update() override;
  const char* getString(int id) override;

  uint32_t lastTime = 0;
  float dt = 0;
  float sizeUp = 0;    // half-width of the top ring
  float sizeDown = 0;  // half-width of the bottom ring
  float sizeXX = 0;    // height of the top ring
  float sizeZZ = 0;    // height of the bottom ring
  float textureScale = 1;
  int material = -1;
  char name[255] = {};
  char texture[255] = {};  // the texture's name
  scenery_meshes dome;  // one mesh of 30 vertices
  float colorUp[4] = {};
  float colorDown[4] = {};
  float colorClouds[4] = {};
  float cloudSpeed[4] = {};
  float cloudOffset[4] = {};  // kept in 0 ... 1
  material_colors shaderColors = {};

 private:
  void build_dome();
};

// A cloud offset brought back into 0 ... 1 the way whole turns are dropped:
// above 1 it lands in (0, 1], below 0 in [0, 1); a non-finite one restarts at 0.
MOX_EXPORT float sky_wrap_offset(float offset);
