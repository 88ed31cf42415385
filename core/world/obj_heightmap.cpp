/*
 * Builds a terrain from a key-and-values data file and a TGA image, using the first byte of each
 * pixel as a height scaled by `height`. The constructor reads the fields, loads and checks the
 * image, books memory, derives the cell size and a centring offset, then fills the render strips
 * and the terrain triangles. Height is asked three ways: one pixel (sample, heightmap_sample), a
 * bilinear blend (heightmap_height), or the highest gathered triangle (ground_height). The
 * collision-library model is built only when collision_model is first called, under a memory
 * booking of its own. collide snaps or destroys the object types that reach lists.
 */
#include "core/world/obj_heightmap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/core_memory.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_fields.h"
#include "core/world/obj_pose.h"
#include "engine/mox23.h"

namespace {

// Both "size" rows run on the same line, argument 0 giving sizeX and argument 1 giving sizeZ; only
// the name answers an attribute.
const obj_fields<obj_heightmap> kFields{
    {.key = "name", .attr = ATTR_NAME, .value = &obj_heightmap::name},
    {.key = "tga_map", .value = &obj_heightmap::tga_map},
    {.key = "texture", .value = &obj_heightmap::texture},
    {.key = "height", .value = &obj_heightmap::height},
    {.key = "size", .value = &obj_heightmap::sizeX},
    {.key = "size", .value = &obj_heightmap::sizeZ, .arg = 1},
    {.key = "texturescale", .value = &obj_heightmap::textureScale},
};

}  // namespace

obj_heightmap::obj_heightmap(const char* map_name, Vector3 at) : obj_world(at) {
  // With the fail policy a missing or empty file throws obj_load_error, so nothing below runs on
  // default values.
  kFields.read(*this, "heightmaps", map_name, ".dat", "heightmap file", obj_missing::fail);
  char image_path[255];
  if (!obj_path(image_path, "heightmaps", tga_map, ".tga")) obj_fail("Height image name too long", tga_map);
  image.reset(tga_load(core_resolve_file(image_path, core_pack_list)));
  // The reason the loader gives is appended to the path in the message.
  if (!image) obj_fail("Height image not loaded", (std::string(image_path) + ": " + tga_last_reason()).c_str());
  if (image->width < 1 || image->height < 1 || image->width > kHeightmapMaxSide ||
      image->height > kHeightmapMaxSide)
    obj_fail("Height image empty or larger than 513 x 513", image_path);
  // Counted in size_t so width times height cannot overflow; the terrain's memory is booked before
  // any strip or triangle is made, and a refusal throws.
  const size_t points = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
  if (!core_memory_take(held_, memory_use::terrain, points * kTerrainBytesPerPoint, image_path,
                        "the race goes on without this terrain"))
    throw obj_load_error(std::string("Terrain does not fit: ") + image_path);
  // World units per pixel: a sizeX of 512 over a 256-pixel-wide image gives a cellX of 2.
  cellX = sizeX / static_cast<float>(image->width);
  cellZ = sizeZ / static_cast<float>(image->height);

  material = obj_material(texture);
  // Half the size, so the grid is centred on position: grid column i lies at i * cellX - sizeX / 2
  // in terrain coordinates.
  offset = Vector3(sizeX / 2.0f, 0.0f, sizeZ / 2.0f);
  fill_strips();
  // buildCollision leaves colModel null; the library model appears only once collision_model is
  // called.
  buildCollision();
  placeCollision();
}

obj_heightmap::~obj_heightmap() {
  release();
  obj_release_material(material);
}

// Shared by the destructor and kill; shrink_to_fit also drops the triangles' storage, and both
// memory holds are reset.
void obj_heightmap::release() {
  strips.release();
  image.reset();
  obj_colmodel_destroy(colModel);
  triangles.clear();
  triangles.shrink_to_fit();
  held_.reset();
  collision_held_.reset();
}

float obj_heightmap::sample(float u, float v) const {
  // Written as !(u >= 0) so that a NaN coordinate also reads as 0, like a negative one or one past
  // the last pixel.
  if (!image || !(u >= 0.0f) || !(v >= 0.0f)) return 0.0f;
  if (u >= static_cast<float>(image->width) || v >= static_cast<float>(image->height)) return 0.0f;
  const size_t col = static_cast<size_t>(u), row = static_cast<size_t>(v);
  const size_t pixel = row * static_cast<size_t>(image->width) + col;
  const unsigned char red = image->data[pixel * static_cast<size_t>(image->bytes_per_pixel)];
  // Divided by 256, so the highest byte, 255, with a height of 10 gives 9.96 rather than 10.
  return static_cast<float>(red) * height / 256.0f;
}

float obj_heightmap::heightmap_sample(float x, float z) const {
  // World to pixel coordinates: remove the terrain's position, add the centring offset, divide by
  // the cell size.
  const float u = (x - position.x + offset.x) / cellX;
  const float v = (z - position.z + offset.z) / cellZ;
  return sample(u, v) + position.y;
}

float obj_heightmap::heightmap_height(float x, float z) const {
  const float u = (x - position.x + offset.x) / cellX;
  const float v = (z - position.z + offset.z) / cellZ;
  // A non-finite pixel coordinate, such as one from a zero cell size, reads as the terrain's base
  // height.
  if (!std::isfinite(u) || !std::isfinite(v)) return position.y;
  const float e = sample(u, v), g = sample(u + 1, v);
  const float l = sample(u, v + 1), m = sample(u + 1, v + 1);
  // Bilinear blend of the four surrounding pixels: at u = 2.25 the result is a quarter of the way
  // from pixel 2 towards pixel 3. Past the last pixel, sample gives 0, so the far edge slopes down
  // to the base.
  const float fu = u - std::trunc(u), fv = v - std::trunc(v);
  const float o = e + (g - e) * fu;
  return o + ((l + fu * (m - l)) - o) * fv + position.y;
}

namespace {

// The height at (x, z) of the plane of a triangle whose ground plan holds the
// point; false when it lies outside (or the triangle stands on its edge).
bool height_in_triangle(const terrain_triangle& t, float x, float z, float& y) {
  // Twice the signed area of p, q and (x, z) in plan; its sign tells which side of the edge the
  // point lies on.
  auto side = [x, z](const Vector3& p, const Vector3& q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
  const float ab = side(t.a, t.b), bc = side(t.b, t.c), ca = side(t.c, t.a);
  constexpr float kEdge = 1e-4f;  // a point on a shared edge belongs to both
  // Either winding is accepted because the two triangles of each cell run opposite ways in plan.
  const bool inside = (ab >= -kEdge && bc >= -kEdge && ca >= -kEdge) || (ab <= kEdge && bc <= kEdge && ca <= kEdge);
  if (!inside || !(std::fabs(t.normal.y) > 1e-6f)) return false;
  // The triangle's plane n · (p - a) = 0 solved for y at (x, z).
  y = t.a.y - (t.normal.x * (x - t.a.x) + t.normal.z * (z - t.a.z)) / t.normal.y;
  return true;
}

}  // namespace

float obj_heightmap::ground_height(float x, float z) const {
  // The triangles lie in the terrain's own coordinates, which are never turned.
  const Vector3 local(x - position.x, 0, z - position.z);
  bool found = false;
  float highest = 0;
  // Where triangles overlap in plan, the highest one wins; with none found, the bilinear height
  // stands in.
  triangles_near(local, 0, [&](const terrain_triangle* first, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      float y = 0;
      if (!height_in_triangle(first[i], local.x, local.z, y) || (found && y <= highest)) continue;
      highest = y;
      found = true;
    }
  });
  return found ? highest + position.y : heightmap_height(x, z);
}

namespace {

// The cells of one axis that [centre - radius, centre + radius] lies over,
// one more on each side, within 0 to count - 1. Cell k spans grid
// coordinates k to k + 1, that is k * cell - offset to (k + 1) * cell - offset.
bool axis_cells(float centre, float radius, float offset, float cell, int count, int& first, int& last) {
  // Worked in double so a huge centre or radius cannot overflow the int cast. Example: centre 3,
  // radius 1, offset 8 and cell 2 give lo = 5 - 1 = 4 and hi = 6 + 1 = 7, before clamping to the
  // grid.
  const double lo = std::floor((double(centre) - radius + offset) / cell) - 1;
  const double hi = std::floor((double(centre) + radius + offset) / cell) + 1;
  if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
  first = static_cast<int>(std::max(lo, 0.0));
  last = static_cast<int>(std::min(hi, double(count - 1)));
  // first greater than last marks an empty range for loops from first to last.
  if (hi < 0 || lo > count - 1) first = 1, last = 0;  // off the grid: no cells
  return true;
}

}  // namespace

bool obj_heightmap::cells_near(Vector3 centre, float radius, int& first_column, int& last_column, int& first_row,
                               int& last_row) const {
  // Refuses without an image, with a zero, negative or non-finite cell or offset, or when there
  // are not exactly two triangles per cell, as after release.
  if (!image || !(cellX > 0) || !(cellZ > 0) || !std::isfinite(cellX) || !std::isfinite(cellZ) ||
      !std::isfinite(offset.x) || !std::isfinite(offset.z) || !std::isfinite(radius))
    return false;
  const size_t cells = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
  if (triangles.size() != 2 * cells) return false;
  if (!axis_cells(centre.x, radius, offset.x, cellX, image->width, first_column, last_column) ||
      !axis_cells(centre.z, radius, offset.z, cellZ, image->height, first_row, last_row))
    return false;
  // With no rows, the column range is emptied too, so a loop over columns alone does nothing.
  if (first_row > last_row) last_column = first_column - 1;  // no rows: no runs
  return true;
}

Vector3 obj_heightmap::grid_point(int i, int j) const {
  // Grid point (i, j) takes the height of pixel (i, j); i equal to the width lies past the image
  // and reads 0.
  return Vector3(static_cast<float>(i) * cellX - offset.x, sample(static_cast<float>(i), static_cast<float>(j)),
                 static_cast<float>(j) * cellZ - offset.z);
}

// One strip per image column, holding two vertices per row, the right edge then the left. Each
// vertex gets texture coordinates scaled by textureScale and the fixed normal (0, 1, 0). The fill
// stops at the first strip that cannot be added.
void obj_heightmap::fill_strips() {
  const int width = image->width, rows = image->height;
  const float w = static_cast<float>(width), h = static_cast<float>(rows);
  mox23_render* render = obj_render();
  for (int i = 0; i < width; ++i) {
    mox23_mesh* strip = strips.add(2 * rows, 2);
    if (!strip) return;
    for (int j = 0; j < rows; ++j) {
      const float t = static_cast<float>(j) * textureScale / h;
      const Vector3 right = grid_point(i + 1, j), left = grid_point(i, j);
      strip->set_vertex(2 * j, static_cast<float>(i + 1) * textureScale / w, t, 0, 1, 0, right.x, right.y,
                        right.z);
      strip->set_vertex(2 * j + 1, static_cast<float>(i) * textureScale / w, t, 0, 1, 0, left.x, left.y,
                        left.z);
    }
    render->upload_mesh(strip);
  }
}

// The triangles the race car and the vehicle gather; the collision model
// waits for collision_model.
void obj_heightmap::buildCollision() {
  obj_colmodel_destroy(colModel);
  triangles.clear();
  if (image) {
    // Half a cell's diagonal, stored in every triangle.
    const float r = std::sqrt(cellX * cellX + cellZ * cellZ) * 0.5f;
    triangles.reserve(2 * static_cast<size_t>(image->width) * static_cast<size_t>(image->height));
    // Column outer and row inner: cell (i, j) holds triangles 2 * (i * height + j) and the one
    // after it.
    for (int i = 0; i < image->width; ++i) {
      for (int j = 0; j < image->height; ++j) {
        const Vector3 a = grid_point(i, j), b = grid_point(i + 1, j + 1);
        const Vector3 c1 = grid_point(i, j + 1), c2 = grid_point(i + 1, j);
        // Both triangles share the diagonal a-b. On flat ground with a at 0, (0, 0, cz) x (cx, 0,
        // cz) = (0, cx * cz, 0), and the second cross product also gives (0, cx * cz, 0), so both
        // normals point up.
        Vector3 n1 = (c1 - a).cross(b - a);
        n1.normalize();
        triangles.push_back({a, b, c1, n1, r});
        Vector3 n2 = (b - a).cross(c2 - a);
        n2.normalize();
        triangles.push_back({a, b, c2, n2, r});
      }
    }
  }
}

CollisionModel3D* obj_heightmap::collision_model() {
  // A dead terrain, or one already refused memory, returns what it has (null) without asking
  // again.
  if (colModel || state == OBJ_DEAD || collision_refused_) return colModel;
  char image_path[255];
  obj_path(image_path, "heightmaps", tga_map, ".tga");
  // Half the triangle count is the number of cells, which is what is booked per point.
  if (!core_memory_take(collision_held_, memory_use::terrain,
                        triangles.size() / 2 * kTerrainCollisionBytesPerPoint, image_path,
                        "ships pass over this terrain")) {
    collision_refused_ = true;  // said once
    return nullptr;
  }
  colModel = obj_colmodel_new();
  for (const terrain_triangle& t : triangles) obj_colmodel_add_triangle(colModel, t.a, t.b, t.c);
  obj_colmodel_finalise(colModel);
  // Built in terrain coordinates, so the new model is placed at once.
  placeCollision();
  return colModel;
}

// The triangles are in the terrain's coordinates; the model moves with the
// drawn surface.
void obj_heightmap::placeCollision() {
  // Moves the collision model to the terrain's position; a dead terrain is left alone.
  if (state != OBJ_DEAD) obj_pose(position).place(colModel);
}

void obj_heightmap::kill() {
  if (state == OBJ_DEAD) return;
  release();
  state = OBJ_DEAD;
}

void obj_heightmap::draw() {
  mox23_render* render = obj_render();
  if (state == OBJ_DEAD || !render || strips.size() < 2) return;
  // Clears the shader's material before the terrain's own material is bound through the texture
  // shader.
  if (mox23_shader* shader = obj_shader()) shader->set_material(nullptr);
  render->push_state();
  // The strips hold terrain coordinates, so they are drawn translated by position.
  render->translate(position.x, position.y, position.z);
  mox23_texture* texture = obj_texture();
  texture->begin_shader(material);
  for (size_t i = 0; i + 1 < strips.size(); ++i) render->draw_mesh(strips[i]);
  texture->end_shader(material);
  render->pop_state();
}

void obj_heightmap::setView(void* point) {
  if (!point) return;
  Vector3& p = *static_cast<Vector3*>(point);
  // point is taken to be a Vector3; its y is set to the bilinear ground height.
  p.y = heightmap_height(p.x, p.z);
}

void obj_heightmap::collide(obj_world* other) {
  if (state == OBJ_DEAD || !other || other == this) return;
  switch (other->getType()) {
    case OBJ_NPC:
    case OBJ_WPN_WORLD:
    case OBJ_BRICK:
    case OBJ_HEADQUARTER:
    case OBJ_GATE:
    case OBJ_PLANE:
    case OBJ_HOUSE:
      // These types are put on the ground on every call.
      other->position.y = heightmap_height(other->position.x, other->position.z);
      break;
    case OBJ_VEHICLE:
      // A vehicle is snapped only while its flag is set, and the flag is cleared so the snap
      // happens once.
      if (other->getInt(ATTR_SNAPGROUND) != 0) {
        other->position.y = heightmap_height(other->position.x, other->position.z);
        other->setInt(ATTR_SNAPGROUND, 0);
      }
      break;
    case OBJ_ROCKET:
    case OBJ_BULLET:
    case OBJ_FRAGMENT:
    case OBJ_ROCKET2:
      // Anything below the ground here is destroyed.
      if (heightmap_height(other->position.x, other->position.z) > other->position.y) other->kill();
      break;
    default:
      break;
  }
}

// The types collide puts on the ground or destroys, wherever they are.
collide_reach obj_heightmap::reach() {
  // The same types collide handles, made into a mask at compile time; a type added there must be
  // added here too.
  static constexpr uint64_t kTypes =
      obj_type_bits({OBJ_NPC, OBJ_WPN_WORLD, OBJ_BRICK, OBJ_HEADQUARTER, OBJ_GATE, OBJ_PLANE, OBJ_HOUSE, OBJ_VEHICLE,
                     OBJ_ROCKET, OBJ_BULLET, OBJ_FRAGMENT, OBJ_ROCKET2});
  if (state == OBJ_DEAD) return kReachesNothing;
  return {kTypes, 0, 0};
}

// Only ATTR_NAME answers; any other id reads as null.
const char* obj_heightmap::getString(int id) { return kFields.get_string(*this, id); }
