#include "collision/mesh_model.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <new>

#include <fcl/narrowphase/collision.h>

#include "collision/row_matrix.h"
#include "collision/triangle_search.h"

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
  static std::atomic<uint64_t> last{0};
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
  const fcl::Vector3d corners[3] = {pa, pb, pc};
  // A model whose first triangle begins a shape made before follows that
  // shape while its triangles are the shape's: a prop placed many times
  // gathers no corners of its own.
  if (corners_.empty() && followed_ == 0) following_ = mesh_shape_beginning_with(corners);
  if (following_) {
    const fcl::Vector3d* next = following_->tree.vertices + followed_;
    if (followed_ + 3 <= static_cast<size_t>(following_->tree.num_vertices) &&
        std::memcmp(next, corners, sizeof corners) == 0) {
      followed_ += 3;
      return;
    }
    take_followed_corners();
  }
  corners_.insert(corners_.end(), corners, corners + 3);
}

// The corners followed so far become the model's own.
void mesh_model::take_followed_corners() {
  if (!following_) return;
  corners_.insert(corners_.begin(), following_->tree.vertices, following_->tree.vertices + followed_);
  following_.reset();
}

void mesh_model::add_triangle_coords(float ax, float ay, float az, float bx, float by, float bz,
                                     float cx, float cy, float cz) {
  const float a[3] = {ax, ay, az}, b[3] = {bx, by, bz}, c[3] = {cx, cy, cz};
  add_triangle(a, b, c);
}

void mesh_model::finalise() {
  if (finalised_) return;
  finalised_ = true;
  if (following_ && followed_ == static_cast<size_t>(following_->tree.num_vertices)) {
    shape_ = std::move(following_);
  } else {
    take_followed_corners();
    shape_ = shared_mesh_shape(corners_);
  }
  corners_.clear();
  corners_.shrink_to_fit();
  place_sphere();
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
  if (!shape_) return;
  const auto& l = placement_.linear();
  placed_centre_ = placement_ * shape_->centre;
  placed_reach_ = shape_->radius * std::max({l.col(0).norm(), l.col(1).norm(), l.col(2).norm()});
}

// The spheres about each model's box, placed and grown by the largest scale
// of its matrix; "apart" leaves room for rounding, so it never hides a touch.
bool mesh_model::spheres_apart(const mesh_model& them) const {
  const double gap = (placed_centre_ - them.placed_centre_).norm();
  const double reaches = placed_reach_ + them.placed_reach_;
  return gap > reaches * (1 + 1e-9) + 1e-9;
}

// After a move, a pair that touched is looked at where it touched: the two
// triangles that met, then each of them against the other's tree. Triangles
// that meet are a contact the full descent finds too; the pair that met
// goes into the record.
bool mesh_model::touches_near(const mesh_model& second, pair_record& known) const {
  const relative_placement at(placement_, second.placement_);
  if (triangles_meet(*shape_, known.first_triangle, *second.shape_, known.second_triangle, at)) return true;
  if (int32_t j = first_triangle_meets(*shape_, known.first_triangle, *second.shape_, at); j >= 0) {
    known.second_triangle = j;
    return true;
  }
  if (int32_t i = second_triangle_meets(*shape_, *second.shape_, known.second_triangle, at); i >= 0) {
    known.first_triangle = i;
    return true;
  }
  return false;
}

bool mesh_model::collides_with(CollisionModel3D* other, int, int, const float*) {
  // Every model comes from newCollisionModel3D, so the other is a mesh_model.
  auto* them = static_cast<mesh_model*>(other);
  if (!them || !shape_ || !them->shape_) return false;
  if (spheres_apart(*them)) return false;
  // Touching is mutual: the pair is tested and recorded one way round,
  // whichever model asks.
  mesh_model& first = serial_ <= them->serial_ ? *this : *them;
  mesh_model& second = &first == this ? *them : *this;
  pair_record* known = first.pairs_.find(second.serial_);
  if (known) {
    known->used = true;
    if (known->first_at == first.placement_serial_ && known->second_at == second.placement_serial_)
      return known->hit;
  }
  pair_record found;
  if (known && known->hit && first.touches_near(second, *known)) {
    found = *known;
  } else {
    fcl::CollisionRequestd request;  // one contact is enough; no contact details
    fcl::CollisionResultd result;
    fcl::collide(&first.shape_->tree, first.placement_, &second.shape_->tree, second.placement_, request, result);
    found.hit = result.isCollision();
    if (found.hit) {
      found.first_triangle = static_cast<int32_t>(result.getContact(0).b1);
      found.second_triangle = static_cast<int32_t>(result.getContact(0).b2);
    }
  }
  if (!known) known = first.pairs_.add(second.serial_);
  if (known) {
    found.second = second.serial_;
    found.first_at = first.placement_serial_;
    found.second_at = second.placement_serial_;
    found.used = true;
    *known = found;
  }
  return found.hit;
}

// A new model holds nothing yet: only memory can fail it.
extern "C" MOX_EXPORT CollisionModel3D* newCollisionModel3D(bool) { return new (std::nothrow) mesh_model(); }
