/*
 * Builds a water surface from its data file, draws it as strips of a grid centred on the object,
 * and judges each object the collision pass offers against its level. The constructor fills the
 * fields, checks the grid, charges its memory and uploads the strips. update advances the wave
 * phase and stores the frame's dt, which collide uses to scale damage. kill releases the meshes
 * and the memory hold, and the destructor releases the material.
 */
#include "core/world/obj_water.h"

#include "core/core_globals.h"
#include "core/core_memory.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_type_sets.h"
#include "engine/mox23.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

// Each row reads one key of the file. water_size and water_slices fill two fields each, from
// arguments 0 and 1, and the rows that carry an attr answer getString and getFloat.
const obj_fields<obj_water> kFields{
    {.key = "water_name", .attr = ATTR_NAME, .value = &obj_water::name},
    {.key = "water_texture", .value = &obj_water::texture},
    {.key = "water_texturescale", .value = &obj_water::textureScale},
    {.key = "water_size", .value = &obj_water::sizeX},
    {.key = "water_size", .value = &obj_water::sizeZ, .arg = 1},
    {.key = "water_level", .attr = ATTR_WATER_LEVEL, .value = &obj_water::level},
    {.key = "water_slices", .value = &obj_water::slicesX},
    {.key = "water_slices", .value = &obj_water::slicesZ, .arg = 1},
    {.key = "water_speed", .value = &obj_water::speed},
    {.key = "water_wave", .value = &obj_water::wave},
    {.key = "water_damage", .value = &obj_water::damageRate},
};

}  // namespace

obj_water::obj_water(const char* water_name) : obj_world(Vector3(0.0f, 0.0f, 0.0f)) {
  kFields.read(*this, "heightmaps", water_name, ".dat", "water file", obj_missing::fail);
  char path[255];
  obj_path(path, "heightmaps", water_name, ".dat");

  // The grid counts drive the meshes: a surface without a usable grid is
  // not drawn, but keeps its level.
  if (slicesX < 1 || slicesZ < 1 || slicesX > kWaterMaxSlices || slicesZ > kWaterMaxSlices) {
    if (slicesX != 0 || slicesZ != 0)
      core_output("^3WARNING: water_slices of %s must lie between 1 and %i; the surface is not drawn.",
                  path, kWaterMaxSlices);
    slicesX = slicesZ = 0;
  } else if (!core_memory_take(held_, memory_use::water,
                               static_cast<size_t>(slicesX) * static_cast<size_t>(slicesZ) * kWaterBytesPerSlice,
                               path, "the surface is not drawn")) {
    // A refused memory charge also leaves the grid empty, so fill_strips makes no meshes and cellX
    // and cellZ stay 0.
    slicesX = slicesZ = 0;
  } else {
    // With sizeX 100 and slicesX 4, each cell is 25 wide, and offset 50 puts the column edges at
    // -50, -25, 0 and 25.
    cellX = sizeX / static_cast<float>(slicesX);
    cellZ = sizeZ / static_cast<float>(slicesZ);
  }
  material = obj_material(texture);
  offset = Vector3(sizeX / 2.0f, 0.0f, sizeZ / 2.0f);
  phase = 0;
  fill_strips();
  // Starting the clock here makes the first update's dt the time since construction.
  lastTime = obj_now();
}

// The last of the slicesX meshes stays empty: each strip spans a column
// and its right neighbour.
void obj_water::fill_strips() {
  mox23_render* render = obj_render();
  const float sx = static_cast<float>(slicesX), sz = static_cast<float>(slicesZ);
  for (int i = 0; i < slicesX; ++i) {
    // Each strip holds two vertices per grid row, one on each side of the column.
    mox23_mesh* strip = strips.add(2 * slicesZ, 2);
    if (!strip) return;
    if (i == slicesX - 1) break;
    const float right = static_cast<float>(i + 1) * cellX - offset.x;
    const float left = static_cast<float>(i) * cellX - offset.x;
    for (int j = 0; j < slicesZ; ++j) {
      const float z = static_cast<float>(j) * cellZ - offset.z;
      const float t = static_cast<float>(j) * textureScale / sz;
      // The first two values after the index run from 0 to textureScale across the grid: slicesX 4
      // and textureScale 2 give 0.5 and 1.0 at column 1's edges.
      strip->set_vertex(2 * j, static_cast<float>(i + 1) * textureScale / sx, t, 0, 1, 0, right, level, z);
      strip->set_vertex(2 * j + 1, static_cast<float>(i) * textureScale / sx, t, 0, 1, 0, left, level, z);
    }
    render->upload_mesh(strip);
  }
}

obj_water::~obj_water() { obj_release_material(material); }

void obj_water::kill() {
  // A second kill does nothing, so the strips and the memory hold are released only once.
  if (state == OBJ_DEAD) return;
  strips.release();
  held_.reset();
  state = OBJ_DEAD;
}

void obj_water::draw() {
  mox23_render* render = obj_render();
  mox23_texture* texture = obj_texture();
  if (state == OBJ_DEAD || !render || !texture) return;
  render->push_state();
  texture->begin_shader(material);
  texture->set_shader_radii(material, phase, wave, 0, 0);
  // The final mesh, which fill_strips leaves empty, is skipped.
  for (size_t i = 0; i + 1 < strips.size(); ++i) render->draw_mesh(strips[i]);
  texture->end_shader(material);
  render->pop_state();
}

void obj_water::update() {
  dt = obj_time_step(lastTime);
  phase += dt * speed;
  // One subtraction keeps the phase within a turn as long as each step adds less than 2π.
  if (phase > kTwoPi) phase -= kTwoPi;
}

// The types collide hurts, destroys or keeps on the surface, wherever they are.
collide_reach obj_water::reach() {
  static constexpr uint64_t kTypes =
      kBodyTypes | kSinkingShotTypes | obj_type_bits({OBJ_NETWORKPLAYER, OBJ_SHIP});
  // A dead surface asks for nothing, so the pass offers it no objects.
  if (state == OBJ_DEAD) return kReachesNothing;
  return {kTypes, 0, 0};
}

void obj_water::collide(obj_world* other) {
  if (!other || other == this || state == OBJ_DEAD) return;
  const int type = other->getType();
  if (obj_type_in(kBodyTypes, type)) {
    // Damage per second is scaled by the step of the last update. A body must be strictly below
    // the level, while a network player also counts at the level itself.
    if (other->position.y < level) other->damage(damageRate * dt);
  } else if (obj_type_in(kSinkingShotTypes, type)) {
    if (other->position.y < level) other->kill();
  } else if (type == OBJ_NETWORKPLAYER) {
    // Only a local player (ATTR_REMOTE 0) is hurt and lifted back onto the surface; remote players
    // are left alone here.
    if (other->getInt(ATTR_REMOTE) == 0 && other->position.y <= level) {
      other->damage(damageRate * dt);
      other->position.y = level;
    }
  } else if (type == OBJ_SHIP) {
    // Ships are set on the surface whether they were above or below it.
    other->position.y = level;
  }
}

// Both read through kFields: ATTR_NAME gives name, and ATTR_WATER_LEVEL gives level.
const char* obj_water::getString(int id) { return kFields.get_string(*this, id); }

float obj_water::getFloat(int id) { return kFields.get_float(*this, id); }
