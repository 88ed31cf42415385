#pragma once
// The one CollisionModel3D implementation: the triangles in a bounding-volume
// tree (oriented boxes with swept spheres) from FCL, which also runs the
// tree-against-tree descent and the exact triangle-triangle tests. Two
// cheap answers come first: models whose bounding spheres are apart do not
// collide, and a pair asked again with neither model moved gets the answer
// it had (objects at rest ask the same question every frame, objects that go
// to and fro between two places ask two questions in turn, and each pair is
// asked both ways round).
#include <memory>
#include <vector>

#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/OBBRSS.h>

#include "collision/coldet.h"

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
  using tree = fcl::BVHModel<fcl::OBBRSSd>;

  // An earlier answer against another model, each at a given placement.
  struct answer {
    uint64_t other = 0;  // the other's serial; 0 for none
    uint64_t mine = 0, theirs = 0;  // the placements' serials
    bool hit = false;
  };
  bool spheres_apart(const mesh_model& them) const;
  void remember(const mesh_model& them, bool hit);  // the answer against them where both stand
  void place_sphere();  // the bounding sphere where the placement puts it

  std::vector<fcl::Vector3d> corners_;  // three per triangle until finalise
  std::unique_ptr<tree> tree_;          // built by finalise; null while empty
  bool finalised_ = false;
  fcl::Transform3d placement_ = fcl::Transform3d::Identity();
  float matrix_[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // as last set
  fcl::Vector3d centre_ = fcl::Vector3d::Zero();  // bounding sphere in model space
  double radius_ = 0;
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
  answer answers_[8];           // the latest, replaced in turn
  int next_answer_ = 0;
};
