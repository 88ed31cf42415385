#include "core/world/obj_skybox.h"

#include <cmath>

#include "common/text_utils.h"
#include "core/core_globals.h"
#include "core/world/scenery_support.h"

namespace {

void read_floats(const parsed_line& line, float* out, int count) {
  for (int i = 0; i < count; ++i) out[i] = str_to_float(line.arg[i]);
}

Vector3 read_origo(const parsed_line& line) {
  float v[3];
  read_floats(line, v, 3);
  return Vector3(v[0], v[1], v[2]);
}

// Corner positions of each face, vertices 0 to 5, in units of the size.
constexpr float kFaceCorners[5][6][3] = {
    {{1, 1, -1}, {1, 1, 1}, {-1, 1, -1}, {-1, 1, 1}, {-1, 1, -1}, {1, 1, 1}},         // up
    {{1, -1, 1}, {1, 1, 1}, {1, -1, -1}, {1, 1, -1}, {1, -1, -1}, {1, 1, 1}},         // bk
    {{1, -1, -1}, {1, 1, -1}, {-1, -1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, 1, -1}},   // lf
    {{-1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}},   // ft
    {{-1, -1, 1}, {-1, 1, 1}, {1, -1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, 1, 1}},         // rt
};

}  // namespace

obj_skybox::obj_skybox(const char* sky_name) : obj_world(Vector3(0.0f, 0.0f, 0.0f)) {
  char path[255];
  if (!scenery_path("skyboxes", sky_name, ".dat", path))
    scenery_fail("Sky box name too long", sky_name ? sky_name : "");
  // Texture names in face order: up, bk, lf, ft, rt.
  char textures[5][255] = {};
  const char* keys[5] = {"texture_up", "texture_bk", "texture_lf", "texture_ft", "texture_rt"};
  const bool read = scenery_read_file(path, [&](const parsed_line& l) {
    if (str_equal_nocase(l.name, "name")) str_copy_pad(l.arg[0], name, sizeof name);
    for (int k = 0; k < 5; ++k)
      if (str_equal_nocase(l.name, keys[k])) str_copy_pad(l.arg[0], textures[k], sizeof textures[k]);
    if (str_equal_nocase(l.name, "size")) size = str_to_float(l.arg[0]);
    if (str_equal_nocase(l.name, "origo")) position = read_origo(l);
  });
  if (!read) scenery_fail("Sky box description not found", path);

  for (int k : {0, 3, 1, 2, 4}) faceMaterials[k] = scenery_material(textures[k]);  // up, ft, bk, lf, rt

  const float lo = 0.001f, hi = 0.999f;
  const bool flip = scenery_flip_v() != 0;
  const float v_lo = flip ? 1.0f - lo : lo, v_hi = flip ? 1.0f - hi : hi;
  const float st[6][2] = {{hi, v_lo}, {hi, v_hi}, {lo, v_lo}, {lo, v_hi}, {lo, v_lo}, {hi, v_hi}};
  for (int k = 0; k < 5; ++k) {
    mox23_mesh* face = faces.add(6, 1);
    if (!face) break;
    for (int i = 0; i < 6; ++i) {
      const float* c = kFaceCorners[k][i];
      face->set_vertex(i, st[i][0], st[i][1], 0, 0, 0, c[0] * size, c[1] * size, c[2] * size);
    }
  }
  for (size_t k = 0; k < faces.size(); ++k) scenery_render()->upload_mesh(faces[k]);
}

void obj_skybox::kill() {
  if (state == OBJ_DEAD) return;
  faces.release();
  state = OBJ_DEAD;
}

// The box surrounds the eye wherever the camera goes; its origo is not used.
void obj_skybox::draw() {
  mox23_render* render = scenery_render();
  mox23_texture* texture = scenery_texture();
  if (state == OBJ_DEAD || !render || !texture) return;
  render->push_state();
  render->translate(render->eye.x, render->eye.y, render->eye.z);
  for (size_t k = 0; k < faces.size(); ++k) {
    texture->begin_shader(faceMaterials[k]);
    render->draw_mesh(faces[k]);
    texture->end_shader(faceMaterials[k]);
  }
  render->pop_state();
}

const char* obj_skybox::getString(int id) { return id == ATTR_NAME ? name : nullptr; }

obj_skybox2::obj_skybox2(const char* sky_name) : obj_world(Vector3(0.0f, 0.0f, 0.0f)) {
  char path[255];
  if (!scenery_path("skyboxes", sky_name, ".sb2", path))
    scenery_fail("Sky dome name too long", sky_name ? sky_name : "");
  char texture[255] = {};
  const bool read = scenery_read_file(path, [&](const parsed_line& l) {
    if (str_equal_nocase(l.name, "name")) str_copy_pad(l.arg[0], name, sizeof name);
    if (str_equal_nocase(l.name, "texture")) str_copy_pad(l.arg[0], texture, sizeof texture);
    if (str_equal_nocase(l.name, "size_up")) sizeUp = str_to_float(l.arg[0]);
    if (str_equal_nocase(l.name, "size_down")) sizeDown = str_to_float(l.arg[0]);
    if (str_equal_nocase(l.name, "size_xx")) sizeXX = str_to_float(l.arg[0]);
    if (str_equal_nocase(l.name, "size_zz")) sizeZZ = str_to_float(l.arg[0]);
    if (str_equal_nocase(l.name, "texture_scale")) textureScale = str_to_float(l.arg[0]);
    if (str_equal_nocase(l.name, "origo")) position = read_origo(l);
    if (str_equal_nocase(l.name, "color_up")) read_floats(l, colorUp, 3);
    if (str_equal_nocase(l.name, "color_down")) read_floats(l, colorDown, 3);
    if (str_equal_nocase(l.name, "color_clouds")) read_floats(l, colorClouds, 4);
    if (str_equal_nocase(l.name, "speed")) read_floats(l, cloudSpeed, 4);
  });
  if (!read) scenery_fail("Sky dome description not found", path);

  material = scenery_material(texture);
  lastTime = core_clock_now();
  const int flip = scenery_flip_v();
  // The shader reads the record as 16 floats: top colour and texture scale,
  // bottom colour and the flip flag, cloud colour, then zeros.
  for (int i = 0; i < 3; ++i) {
    shaderColors.ambient[i] = colorUp[i];
    shaderColors.diffuse[i] = colorDown[i];
  }
  shaderColors.ambient[3] = textureScale;
  shaderColors.diffuse[3] = flip ? 1.0f : 0.0f;
  for (int i = 0; i < 4; ++i) shaderColors.specular[i] = colorClouds[i];
  build_dome();
}

// Ten triangles: four sides from the top ring down to the bottom ring, then
// the top; textured by a projection from above across the bottom ring.
void obj_skybox2::build_dome() {
  mox23_mesh* mesh = dome.add(30, 1);
  if (!mesh) return;
  const float U = sizeUp, D = sizeDown, H = sizeXX, Z = sizeZZ;
  const Vector3 corners[30] = {
      {-U, H, U},  {U, H, U},   {-D, Z, D},  {-D, Z, D},  {U, H, U},   {D, Z, D},    // +z
      {U, H, U},   {U, H, -U},  {D, Z, D},   {D, Z, D},   {U, H, -U},  {D, Z, -D},   // +x
      {U, H, -U},  {-U, H, -U}, {D, Z, -D},  {D, Z, -D},  {-U, H, -U}, {-D, Z, -D},  // -z
      {-U, H, -U}, {-U, H, U},  {-D, Z, -D}, {-D, Z, -D}, {-U, H, U},  {-D, Z, D},   // -x
      {-U, H, -U}, {U, H, -U},  {-U, H, U},  {-U, H, U},  {U, H, -U},  {U, H, U},    // top
  };
  const bool flip = scenery_flip_v() != 0;
  for (int i = 0; i < 30; ++i) {
    const Vector3& c = corners[i];
    const float u = (c.x + D) / (2.0f * D) * textureScale;
    float v = (c.z + D) / (2.0f * D) * textureScale;
    if (flip) v = 1.0f - v;
    mesh->set_vertex(i, u, v, 0, 0, 0, c.x, c.y, c.z);
  }
  scenery_render()->upload_mesh(mesh);
}

void obj_skybox2::kill() {
  if (state == OBJ_DEAD) return;
  dome.release();
  state = OBJ_DEAD;
}

void obj_skybox2::draw() {
  mox23_render* render = scenery_render();
  mox23_texture* texture = scenery_texture();
  mox23_shader* shader = scenery_shader();
  if (state != OBJ_ALIVE || !render || !texture || !shader || dome.size() == 0) return;
  render->push_state();
  render->translate(render->eye.x + position.x, render->eye.y + position.y, render->eye.z + position.z);
  shader->set_material(&shaderColors);
  texture->begin_shader(material);
  texture->set_shader_radii(material, cloudOffset[0], cloudOffset[1], cloudOffset[2], cloudOffset[3]);
  render->draw_mesh(dome[0]);
  texture->end_shader(material);
  shader->set_material(nullptr);
  render->pop_state();
}

void obj_skybox2::update() {
  dt = scenery_time_step(lastTime);
  for (int k = 0; k < 4; ++k) cloudOffset[k] = sky_wrap_offset(cloudOffset[k] + dt * cloudSpeed[k] * 0.01f);
}

const char* obj_skybox2::getString(int id) { return id == ATTR_NAME ? name : nullptr; }

float sky_wrap_offset(float offset) {
  if (!std::isfinite(offset)) return 0.0f;
  if (offset > 1.0f) return offset - (std::ceil(offset) - 1.0f);
  if (offset < 0.0f) return offset - std::floor(offset);
  return offset;
}
