#include "collision/mesh_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>

#include <fcl/narrowphase/collision.h>

#include "collision/row_matrix.h"

namespace {

bool is_finite(const fcl::Vector3d& p) {
  return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}

// A triangle with a finite surface: finite corners, and edges that are not
// parallel (the cross product is computed in double from float input, so only
// exactly collinear corners give zero).
bool has_surface(const fcl::Vector3d& a, const fcl::Vector3d& b, const fcl::Vector3d& c) {
  if (!is_finite(a) || !is_finite(b) || !is_finite(c)) return false;
  const fcl::Vector3d n = (b - a).cross(c - a);
  return n.squaredNorm() > 0.0 && std::isfinite(n.squaredNorm());
}

// Serials for models and placements: never reused, so an answer cannot be
// taken for another model made at a freed one's address.
uint64_t next_serial() {
  static uint64_t last = 0;
  return ++last;
}

}  // namespace

mesh_model::mesh_model() : serial_(next_serial()), placement_serial_(next_serial()) {}

void mesh_model::destroy(int) { delete this; }

void mesh_model::reserve_triangles(int count) {
  if (finalised_ || count <= 0) return;
  try {
    corners_.reserve(corners_.size() + 3 * static_cast<size_t>(count));
  } catch (const std::exception&) {
    // Only a hint: without the room the triangles still go in one by one.
  }
}

void mesh_model::add_triangle(const float* a, const float* b, const float* c) {
  if (finalised_) return;
  const fcl::Vector3d pa(a[0], a[1], a[2]), pb(b[0], b[1], b[2]), pc(c[0], c[1], c[2]);
  if (!has_surface(pa, pb, pc)) return;
  corners_.push_back(pa);
  corners_.push_back(pb);
  corners_.push_back(pc);
}

void mesh_model::add_triangle_coords(float ax, float ay, float az, float bx, float by, float bz,
                                     float cx, float cy, float cz) {
  const float a[3] = {ax, ay, az}, b[3] = {bx, by, bz}, c[3] = {cx, cy, cz};
  add_triangle(a, b, c);
}

void mesh_model::finalise() {
  if (finalised_) return;
  finalised_ = true;
  if (corners_.empty()) return;
  auto built = std::make_unique<tree>();
  built->beginModel(static_cast<int>(corners_.size() / 3), static_cast<int>(corners_.size()));
  for (size_t i = 0; i < corners_.size(); i += 3)
    built->addTriangle(corners_[i], corners_[i + 1], corners_[i + 2]);
  if (built->endModel() == fcl::BVH_OK) tree_ = std::move(built);
  fcl::Vector3d lo = corners_[0], hi = corners_[0];
  for (const fcl::Vector3d& p : corners_) {
    lo = lo.cwiseMin(p);
    hi = hi.cwiseMax(p);
  }
  centre_ = (lo + hi) * 0.5;
  for (const fcl::Vector3d& p : corners_) radius_ = std::max(radius_, (p - centre_).norm());
  place_sphere();
  corners_.clear();
  corners_.shrink_to_fit();
}

void mesh_model::set_transform(const float* matrix) {
  if (std::memcmp(matrix, matrix_, sizeof matrix_) == 0) return;  // where it was
  std::memcpy(matrix_, matrix, sizeof matrix_);
  placement_ = transform_from_row_matrix(matrix);
  placement_serial_ = placement_serial_for(matrix);
  place_sphere();
}

uint64_t mesh_model::placement_serial_for(const float* matrix) {
  for (const recent_placement& r : recent_)
    if (r.serial != 0 && std::memcmp(r.matrix, matrix, sizeof r.matrix) == 0) return r.serial;
  recent_placement& r = recent_[next_recent_];
  next_recent_ = (next_recent_ + 1) % std::size(recent_);
  std::memcpy(r.matrix, matrix, sizeof r.matrix);
  r.serial = next_serial();
  return r.serial;
}

void mesh_model::place_sphere() {
  const auto& l = placement_.linear();
  placed_centre_ = placement_ * centre_;
  placed_reach_ = radius_ * std::max({l.col(0).norm(), l.col(1).norm(), l.col(2).norm()});
}

// The spheres about each model's box, placed and grown by the largest scale
// of its matrix; "apart" leaves room for rounding, so it never hides a touch.
bool mesh_model::spheres_apart(const mesh_model& them) const {
  const double gap = (placed_centre_ - them.placed_centre_).norm();
  const double reaches = placed_reach_ + them.placed_reach_;
  return gap > reaches * (1 + 1e-9) + 1e-9;
}

void mesh_model::remember(const mesh_model& them, bool hit) {
  answers_[next_answer_] = {them.serial_, placement_serial_, them.placement_serial_, hit};
  next_answer_ = (next_answer_ + 1) % std::size(answers_);
}

bool mesh_model::collides_with(CollisionModel3D* other, int, int, const float*) {
  // Every model comes from newCollisionModel3D, so the other is a mesh_model.
  auto* them = static_cast<mesh_model*>(other);
  if (!them || !tree_ || !them->tree_) return false;
  if (spheres_apart(*them)) return false;
  for (const answer& a : answers_)
    if (a.other == them->serial_ && a.mine == placement_serial_ && a.theirs == them->placement_serial_) return a.hit;
  fcl::CollisionRequestd request;  // one contact is enough; no contact details
  fcl::CollisionResultd result;
  fcl::collide(tree_.get(), placement_, them->tree_.get(), them->placement_, request, result);
  const bool hit = result.isCollision();
  // Touching is mutual, and the collision pass asks both ways round: the
  // other model gets the answer too.
  remember(*them, hit);
  if (them != this) them->remember(*this, hit);
  return hit;
}

extern "C" MOX_EXPORT CollisionModel3D* newCollisionModel3D(bool) {
  try {
    return new mesh_model();
  } catch (...) {
    return nullptr;
  }
}
