#pragma once
// The one CollisionModel3D implementation: the triangles in a bounding-volume
// tree (oriented boxes with swept spheres) from FCL, which also runs the
// tree-against-tree descent and the exact triangle-triangle tests.
#include <memory>
#include <vector>

#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/OBBRSS.h>

#include "collision/coldet.h"

class mesh_model final : public CollisionModel3D {
 public:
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
  using tree = fcl::BVHModel<fcl::OBBRSSd>;

  std::vector<fcl::Vector3d> corners_;  // three per triangle until finalise
  std::unique_ptr<tree> tree_;          // built by finalise; null while empty
  bool finalised_ = false;
  fcl::Transform3d placement_ = fcl::Transform3d::Identity();
};
