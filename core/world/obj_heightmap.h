#pragma once
// The ground of a race: a rectangle whose heights come from the red channel
// of a TGA image, one pixel per grid point, described by
// "heightmaps\<name>.dat".
//
// For moving objects that collide with the ground (the race car, the
// vehicle): `triangles` holds two terrain_triangle records per grid cell in
// the terrain's own coordinates; a gatherer turns them by the terrain's
// getFloat(ATTR_YAW) (always 0) and moves them by its `position`.
// heightmap_height answers height queries in world coordinates.
#include <memory>
#include <vector>

#include "common/memory/memory_ledger.h"
#include "common/tga.h"
#include "core/world/obj_world.h"
#include "core/world/scenery_mesh.h"
#include "core/world/terrain_triangle.h"

// Largest image side accepted: the grid drives the strips and the collision
// lists (two triangles per pixel). 2^n + 1 samples is the usual shape of a
// course's height image, 513 the largest.
constexpr int32_t kHeightmapMaxSide = 513;

// What a terrain holds per grid point, charged to the race's memory: the
// two strip vertices (48 bytes each, in the mesh and in the renderer's
// buffer), the two collision triangles (56 bytes each) and the sample. The
// whole grid's collision model, when asked for, takes about 1.4 KB more.
constexpr size_t kTerrainBytesPerPoint = 320;
constexpr size_t kTerrainCollisionBytesPerPoint = 1400;

class MOX_EXPORT obj_heightmap : public obj_world {
 public:
  // Throws obj_load_error when the description or the height image cannot be
  // read.
  obj_heightmap(const char* name, Vector3 position);
  ~obj_heightmap() override;

  int getType() override { return OBJ_HEIGHTMAP; }
  void kill() override;
  void draw() override;
  void buildCollision() override;
  void placeCollision() override;
  // The point (a Vector3*) is put on the ground.
  void setView(void* point) override;
  void collide(obj_world* other) override;
  collide_reach reach() override;
  const char* getString(int id) override;

  // The collision model of the whole grid, for what tests its own model
  // against the ground (a ship): made on the first call, as it costs some
  // kilobytes a grid point and a race need not have it. Null once killed.
  CollisionModel3D* collision_model();

  // The runs of `triangles` that a sphere about `centre` (in the terrain's
  // own coordinates) with this radius may touch: the triangles of the cells
  // under it, with one cell to spare all round, column by column in list
  // order; visit(first triangle, count) for each run, none when the sphere
  // is off the grid. Without a grid to go by (cells of no size, a centre or
  // radius that is not a number, triangles released) the whole list is the
  // one run. A gatherer that walks these finds what the whole walk finds.
  template <class Visit>
  void triangles_near(Vector3 centre, float radius, Visit&& visit) const {
    int first_column = 0, last_column = 0, first_row = 0, last_row = 0;
    if (!cells_near(centre, radius, first_column, last_column, first_row, last_row)) {
      visit(triangles.data(), triangles.size());
      return;
    }
    const size_t rows = static_cast<size_t>(image->height);
    for (int i = first_column; i <= last_column; ++i)
      visit(&triangles[2 * (static_cast<size_t>(i) * rows + static_cast<size_t>(first_row))],
            2 * static_cast<size_t>(last_row - first_row + 1));
  }

  // Bilinear height of the ground at world (x, z); 0 off the image.
  float heightmap_height(float x, float z) const;
  // Height at world (x, z) of the collision triangles, the ground a car
  // stands on (within a cell it can differ from the bilinear height); the
  // bilinear height where no triangle lies under the point.
  float ground_height(float x, float z) const;
  // Height of the grid point at or below-left of world (x, z).
  float heightmap_sample(float x, float z) const;

  float height = 0;          // a red value v gives v * height / 256
  Vector3 offset;            // the grid's first point lies at -offset from the position
  float textureScale = 1;
  float cellX = 0, cellZ = 0;
  float sizeX = 0, sizeZ = 0;
  int material = -1;
  scenery_meshes strips;     // one triangle strip per image column
  struct image_free {
    void operator()(tga_image* image) const { tga_free(image); }
  };
  std::unique_ptr<tga_image, image_free> image;
  char name[255] = {};
  std::vector<terrain_triangle> triangles;
  char tga_map[255] = {};  // the height image, heightmaps\<tga_map>.tga
  char texture[255] = {};  // the texture's name

 private:
  float sample(float u, float v) const;  // at float grid coordinates
  // The cells triangles_near walks; false for the whole list. An empty range
  // (first after last) when the sphere is off the grid.
  bool cells_near(Vector3 centre, float radius, int& first_column, int& last_column, int& first_row,
                  int& last_row) const;
  Vector3 grid_point(int i, int j) const;  // in the terrain's coordinates
  void fill_strips();
  void release();

  memory_hold held_;            // the grid's share of the race's memory
  memory_hold collision_held_;  // and the collision model's
  bool collision_refused_ = false;
};
