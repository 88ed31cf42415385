#pragma once
// The one CollisionModel3D implementation: the triangles in a bounding-volume
// tree (oriented boxes) from FCL, shared by the models of
// the same triangles (mesh_shape.h); FCL also runs the tree-against-tree
// descent and the exact triangle-triangle tests. Cheap
// answers come first: models whose bounding spheres are apart do not
// collide; a pair asked again with neither model moved gets the answer it
// had (objects at rest ask the same question every frame, and each pair is
// asked both ways round); and a pair that touched keeps the two triangles
// that touched, so after a move the search starts there (triangle_search.h):
// marks pushed along in a heap stay in touch frame after frame without a
// descent of the whole trees.
//
// Threads: models may be made and freed on any thread (the shapes' registry
// is locked; serials and the pair caches' budget are atomic); a model, and
// every model it is tested against, is used by one thread at a time.
#include <memory>
#include <vector>

#include "collision/coldet.h"
#include "collision/mesh_shape.h"
#include "collision/pair_cache.h"

class mesh_model final : public CollisionModel3D {
 public:
  mesh_model();
  void destroy(int flags) override;
  void reserve_triangles(int count) override;
  void add_triangle(const float* a, const float* b, const float* c) override;
  void add_triangle_coords(float ax, float ay, float az, float bx, float by, float bz, float cx,
                           float cy, float cz) override;
  void finalise() override;
  void set_transform(const float* matrix) override;
  bool collides_with(CollisionModel3D* other, int accuracy_depth, int max_time_ms,
                     const float* other_transform) override;

 private:
  bool spheres_apart(const mesh_model& them) const;
  bool touches_near(const mesh_model& second, pair_record& known) const;
  void place_sphere();  // the bounding sphere where the placement puts it

  void take_followed_corners();

  std::vector<fcl::Vector3d> corners_;      // three per triangle until finalise
  // While the triangles added are those of a shape made before: that shape
  // and how many of its corners they matched (none of them in corners_).
  std::shared_ptr<const mesh_shape> following_;
  size_t followed_ = 0;
  std::shared_ptr<const mesh_shape> shape_;  // from finalise; null while empty
  bool finalised_ = false;
  fcl::Transform3d placement_ = fcl::Transform3d::Identity();
  float matrix_[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // as last set
  fcl::Vector3d placed_centre_ = fcl::Vector3d::Zero();  // the sphere, placed and grown by the
  double placed_reach_ = 0;                              // largest scale of the placement
  uint64_t serial_;             // unique among all models ever made
  uint64_t placement_serial_;   // names the placement: equal serials, equal matrices
  // The latest placements: a model put back where it was lately (a mark
  // turned to and fro by the marks it leans on) takes that placement's
  // serial again, so the answers given for it still count.
  struct recent_placement {
    float matrix[16];
    uint64_t serial = 0;  // 0: none yet
  };
  uint64_t placement_serial_for(const float* matrix);
  recent_placement recent_[4];
  int next_recent_ = 0;
  pair_cache pairs_;  // of the pairs whose first this model is
};
