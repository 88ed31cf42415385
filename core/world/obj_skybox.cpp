/*
 * Implements the two sky objects. The box reads a key-value description through kBoxFields, makes
 * one material per face texture, and builds five six-vertex meshes scaled by size; draw renders
 * them translated to the camera eye. The dome reads its own table, packs its colours into a shader
 * material record and builds one mesh. On each update the dome moves four cloud offsets by their
 * speeds and wraps them back into 0 to 1, and draw hands them to the shader. kill releases the
 * meshes, and the destructors release the materials.
 */
#include "core/world/obj_skybox.h"

#include <cmath>

#include "common/text_utils.h"
#include "core/core_globals.h"
#include "core/world/obj_fields.h"

namespace {

// "texture_up name" and the like: the texture of one face.
template <int Face>
void read_face(obj_skybox& sky, const char*, const parsed_line& line) {
  // Copies the first argument into the face's name buffer, padded to the buffer's size.
  str_copy_pad(line.arg[0], sky.textures[Face], sizeof sky.textures[Face]);
}

// The face keys map to face indices 0 to 4, the indices kFaceCorners and faceMaterials use: up,
// bk, lf, ft, rt.
const obj_fields<obj_skybox> kBoxFields{
    {.key = "name", .attr = ATTR_NAME, .value = &obj_skybox::name},
    {.key = "texture_up", .value = obj_reader<obj_skybox>{read_face<0>}},
    {.key = "texture_bk", .value = obj_reader<obj_skybox>{read_face<1>}},
    {.key = "texture_lf", .value = obj_reader<obj_skybox>{read_face<2>}},
    {.key = "texture_ft", .value = obj_reader<obj_skybox>{read_face<3>}},
    {.key = "texture_rt", .value = obj_reader<obj_skybox>{read_face<4>}},
    {.key = "size", .value = &obj_skybox::size},
    {.key = "origo", .value = obj_point<obj_skybox>{&obj_skybox::position}},
};

// "color_up r g b" and the like: the first `Count` values of a colour.
template <float (obj_skybox2::*Member)[4], int Count>
void read_floats(obj_skybox2& sky, const char* path, const parsed_line& line) {
  // color_up and color_down read three values, so index 3 of each stays 0; color_clouds and speed
  // read four.
  for (int i = 0; i < Count; ++i) (sky.*Member)[i] = obj_file_real(path, line, i, (sky.*Member)[i]);
}

const obj_fields<obj_skybox2> kDomeFields{
    {.key = "name", .attr = ATTR_NAME, .value = &obj_skybox2::name},
    {.key = "texture", .value = &obj_skybox2::texture},
    {.key = "size_up", .value = &obj_skybox2::sizeUp},
    {.key = "size_down", .value = &obj_skybox2::sizeDown},
    {.key = "size_xx", .value = &obj_skybox2::sizeXX},
    {.key = "size_zz", .value = &obj_skybox2::sizeZZ},
    {.key = "texture_scale", .value = &obj_skybox2::textureScale},
    {.key = "origo", .value = obj_point<obj_skybox2>{&obj_skybox2::position}},
    {.key = "color_up", .value = obj_reader<obj_skybox2>{read_floats<&obj_skybox2::colorUp, 3>}},
    {.key = "color_down", .value = obj_reader<obj_skybox2>{read_floats<&obj_skybox2::colorDown, 3>}},
    {.key = "color_clouds", .value = obj_reader<obj_skybox2>{read_floats<&obj_skybox2::colorClouds, 4>}},
    {.key = "speed", .value = obj_reader<obj_skybox2>{read_floats<&obj_skybox2::cloudSpeed, 4>}},
};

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
  // The description is read first, because size and the texture names feed the rest of the
  // constructor.
  kBoxFields.read(*this, "skyboxes", sky_name, ".dat", "sky box file", obj_missing::fail);
  // Each of the five faces is visited once, and faceMaterials is indexed by face, so the order of
  // the list changes nothing.
  for (int k : {0, 3, 1, 2, 4}) faceMaterials[k] = obj_material(textures[k]);  // up, ft, bk, lf, rt

  // Texture coordinates stop just inside 0 and 1. With flip, each v becomes 1 minus itself, so
  // v_lo turns from 0.001 into 0.999.
  const float lo = 0.001f, hi = 0.999f;
  const bool flip = obj_flip_v() != 0;
  const float v_lo = flip ? 1.0f - lo : lo, v_hi = flip ? 1.0f - hi : hi;
  const float st[6][2] = {{hi, v_lo}, {hi, v_hi}, {lo, v_lo}, {lo, v_hi}, {lo, v_lo}, {hi, v_hi}};
  for (int k = 0; k < 5; ++k) {
    mox23_mesh* face = faces.add(6, 1);
    // If a mesh cannot be added, the box keeps fewer faces. Upload and draw both loop over
    // faces.size(), so they stay in step.
    if (!face) break;
    for (int i = 0; i < 6; ++i) {
      const float* c = kFaceCorners[k][i];
      // A corner of {1, 1, -1} with a size of 500 lands at (500, 500, -500).
      face->set_vertex(i, st[i][0], st[i][1], 0, 0, 0, c[0] * size, c[1] * size, c[2] * size);
    }
  }
  for (size_t k = 0; k < faces.size(); ++k) obj_render()->upload_mesh(faces[k]);
}

obj_skybox::~obj_skybox() {
  for (int& material : faceMaterials) obj_release_material(material);
}

void obj_skybox::kill() {
  if (state == OBJ_DEAD) return;
  faces.release();
  state = OBJ_DEAD;
}

// The box surrounds the eye wherever the camera goes; its origo is not used.
void obj_skybox::draw() {
  mox23_render* render = obj_render();
  mox23_texture* texture = obj_texture();
  // A dead box draws nothing, since kill released its meshes.
  if (state == OBJ_DEAD || !render || !texture) return;
  render->push_state();
  // Translating to the eye inside push and pop keeps the box centred on the camera without
  // affecting later draws.
  render->translate(render->eye.x, render->eye.y, render->eye.z);
  for (size_t k = 0; k < faces.size(); ++k) {
    texture->begin_shader(faceMaterials[k]);
    render->draw_mesh(faces[k]);
    texture->end_shader(faceMaterials[k]);
  }
  render->pop_state();
}

const char* obj_skybox::getString(int id) { return kBoxFields.get_string(*this, id); }

obj_skybox2::obj_skybox2(const char* sky_name) : obj_world(Vector3(0.0f, 0.0f, 0.0f)) {
  kDomeFields.read(*this, "skyboxes", sky_name, ".sb2", "sky dome file", obj_missing::fail);
  material = obj_material(texture);
  lastTime = obj_now();
  const int flip = obj_flip_v();
  // The shader reads the record as 16 floats: top colour and texture scale,
  // bottom colour and the flip flag, cloud colour, then zeros.
  for (int i = 0; i < 3; ++i) {
    shaderColors.ambient[i] = colorUp[i];
    shaderColors.diffuse[i] = colorDown[i];
  }
  shaderColors.ambient[3] = textureScale;
  shaderColors.diffuse[3] = flip ? 1.0f : 0.0f;
  for (int i = 0; i < 4; ++i) shaderColors.specular[i] = colorClouds[i];
  // The dome is built last, because its mesh needs the sizes and textureScale read from the file.
  build_dome();
}

// Ten triangles: four sides from the top ring down to the bottom ring, then
// the top; textured by a projection from above across the bottom ring.
void obj_skybox2::build_dome() {
  mox23_mesh* mesh = dome.add(30, 1);
  // With no mesh, the dome.size() check in draw keeps the dome from being drawn.
  if (!mesh) return;
  const float U = sizeUp, D = sizeDown, H = sizeXX, Z = sizeZZ;
  const Vector3 corners[30] = {
      {-U, H, U},  {U, H, U},   {-D, Z, D},  {-D, Z, D},  {U, H, U},   {D, Z, D},    // +z
      {U, H, U},   {U, H, -U},  {D, Z, D},   {D, Z, D},   {U, H, -U},  {D, Z, -D},   // +x
      {U, H, -U},  {-U, H, -U}, {D, Z, -D},  {D, Z, -D},  {-U, H, -U}, {-D, Z, -D},  // -z
      {-U, H, -U}, {-U, H, U},  {-D, Z, -D}, {-D, Z, -D}, {-U, H, U},  {-D, Z, D},   // -x
      {-U, H, -U}, {U, H, -U},  {-U, H, U},  {-U, H, U},  {U, H, -U},  {U, H, U},    // top
  };
  const bool flip = obj_flip_v() != 0;
  for (int i = 0; i < 30; ++i) {
    const Vector3& c = corners[i];
    // u and v map the bottom ring across 0 to textureScale. With D at 100, U at 50 and a scale of
    // 1, a top-ring x of 50 gives u 0.75, and -50 gives 0.25.
    const float u = (c.x + D) / (2.0f * D) * textureScale;
    float v = (c.z + D) / (2.0f * D) * textureScale;
    if (flip) v = 1.0f - v;
    mesh->set_vertex(i, u, v, 0, 0, 0, c.x, c.y, c.z);
  }
  obj_render()->upload_mesh(mesh);
}

obj_skybox2::~obj_skybox2() { obj_release_material(material); }

void obj_skybox2::kill() {
  if (state == OBJ_DEAD) return;
  dome.release();
  state = OBJ_DEAD;
}

void obj_skybox2::draw() {
  mox23_render* render = obj_render();
  mox23_texture* texture = obj_texture();
  mox23_shader* shader = obj_shader();
  // The dome draws only while alive, with the render, texture and shader interfaces all present
  // and a dome mesh built.
  if (state != OBJ_ALIVE || !render || !texture || !shader || dome.size() == 0) return;
  render->push_state();
  // Unlike the box, the dome adds its origo to the eye.
  render->translate(render->eye.x + position.x, render->eye.y + position.y, render->eye.z + position.z);
  shader->set_material(&shaderColors);
  texture->begin_shader(material);
  // The four cloud offsets are passed through the radii parameters.
  texture->set_shader_radii(material, cloudOffset[0], cloudOffset[1], cloudOffset[2], cloudOffset[3]);
  render->draw_mesh(dome[0]);
  texture->end_shader(material);
  shader->set_material(nullptr);
  render->pop_state();
}

void obj_skybox2::update() {
  dt = obj_time_step(lastTime);
  // Each offset moves by dt times speed divided by 100: a speed of 10 over a dt of 0.5 adds 0.05,
  // and the result is then wrapped.
  for (int k = 0; k < 4; ++k) cloudOffset[k] = sky_wrap_offset(cloudOffset[k] + dt * cloudSpeed[k] * 0.01f);
}

const char* obj_skybox2::getString(int id) { return kDomeFields.get_string(*this, id); }

float sky_wrap_offset(float offset) {
  // A NaN or infinite offset restarts at 0.
  if (!std::isfinite(offset)) return 0.0f;
  // 2.3 becomes 2.3 minus 2, which is 0.3; exactly 2.0 becomes 1.0, not 0.
  if (offset > 1.0f) return offset - (std::ceil(offset) - 1.0f);
  // -0.25 becomes -0.25 plus 1, which is 0.75.
  if (offset < 0.0f) return offset - std::floor(offset);
  return offset;
}
