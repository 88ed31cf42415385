// The collision pass: every object p of the world list, in list order, is
// offered to every object q (p itself included) as q->collide(p).
//
// When every object says what its collide can act on (obj_world::reach), the
// calls that would do nothing are left out: p goes to the objects that act on
// its type wherever it is, and to those that act on it nearby and lie near
// enough (found through a grid of cells), in list order. The calls that are
// made come in the same order as in the full pass, so the world ends the pass
// exactly as the full pass leaves it. A list with any object that does not
// say (every class that keeps the default) takes the full pass.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/world/obj_world.h"
#include "game/world_list.h"

namespace {

constexpr int kTypeBits = 64;

// An object that acts on some types only nearby.
struct near_receiver {
  int64_t cell;  // grid cell, the sort key
  int index;     // place in the list
  uint64_t types;
  Vector3 at;
  float distance;
};

bool by_cell(const near_receiver& a, const near_receiver& b) {
  return a.cell != b.cell ? a.cell < b.cell : a.index < b.index;
}

// Whether q may act on an object at p of radius rp: q's own test drops it
// only beyond q.distance + rp, and anything that is not a number is offered.
bool may_reach(const near_receiver& q, const Vector3& p, float rp) {
  const double dx = double(q.at.x) - p.x, dy = double(q.at.y) - p.y, dz = double(q.at.z) - p.z;
  const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  const double r = double(q.distance) + double(rp);
  return !(d > r + 1e-4 * (1.0 + std::fabs(r)));  // room for the rounding of q's own test
}

class collide_pass {
 public:
  // False (and nothing done) when some object does not say what it reaches.
  bool run() {
    if (!collect()) return false;
    for (int i = 0; i < static_cast<int>(objects_.size()); ++i) offer(i);
    return true;
  }

 private:
  bool collect() {
    objects_.clear();
    types_.clear();
    for (auto& list : anywhere_) list.clear();
    near_.clear();
    unplaced_.clear();
    near_types_ = 0;
    float farthest = 0;
    for (obj_world* o = world_root; o; o = o->next) {
      const collide_reach reach = o->reach();
      if (reach.anywhere == ~uint64_t{0}) return false;
      const int index = static_cast<int>(objects_.size());
      objects_.push_back(o);
      types_.push_back(o->getType());
      for (uint64_t bits = reach.anywhere; bits; bits &= bits - 1) anywhere_[std::countr_zero(bits)].push_back(index);
      const uint64_t nearby = reach.nearby & ~reach.anywhere;
      if (!nearby) continue;
      near_types_ |= nearby;
      near_.push_back({0, index, nearby, o->position, reach.distance});
      if (std::isfinite(reach.distance)) farthest = std::max(farthest, reach.distance);
    }
    // Cells at least twice the farthest reach, so that most objects need
    // only the cells next to their own.
    cell_ = std::max(8.0f, 2 * farthest);
    farthest_ = farthest;
    size_t kept = 0;
    for (near_receiver& q : near_) {
      if (place(q.at, q.cell) && std::isfinite(q.distance)) near_[kept++] = q;
      else unplaced_.push_back(q);
    }
    near_.resize(kept);
    std::sort(near_.begin(), near_.end(), by_cell);
    return true;
  }

  // The cell of a point; false when it lies beyond any cell.
  bool place(const Vector3& at, int64_t& cell) const {
    const float x = std::floor(at.x / cell_), z = std::floor(at.z / cell_);
    if (!(std::fabs(x) < 1e9f) || !(std::fabs(z) < 1e9f)) return false;
    cell = key(static_cast<int64_t>(x), static_cast<int64_t>(z));
    return true;
  }
  static int64_t key(int64_t x, int64_t z) { return x * (int64_t{1} << 32) + z; }

  void offer(int p) {
    const int type = types_[p];
    const uint64_t bit = obj_type_bit(type);
    obj_world* other = objects_[p];
    if (!(near_types_ & bit)) {
      if (bit)
        for (int q : anywhere_[type]) objects_[q]->collide(other);
      return;
    }
    offered_.assign(anywhere_[type].begin(), anywhere_[type].end());
    find_near(other->position, other->getFloat(ATTR_RADIUS), bit);
    std::sort(offered_.begin(), offered_.end());
    for (int q : offered_) objects_[q]->collide(other);
  }

  // Adds the nearby receivers that may act on an object of the type at p.
  void find_near(const Vector3& p, float rp, uint64_t bit) {
    auto consider = [&](const near_receiver& q) {
      if ((q.types & bit) && may_reach(q, p, rp)) offered_.push_back(q.index);
    };
    for (const near_receiver& q : unplaced_) consider(q);
    const float span = farthest_ + std::max(rp, 0.0f) + 1e-3f * (1 + farthest_ + std::fabs(rp));
    int64_t lo_x = 0, lo_z = 0, hi_x = 0, hi_z = 0;
    const bool bounded = cell_range(p.x - span, p.x + span, lo_x, hi_x) && cell_range(p.z - span, p.z + span, lo_z, hi_z);
    if (!bounded || (hi_x - lo_x + 1) * (hi_z - lo_z + 1) > static_cast<int64_t>(near_.size())) {
      for (const near_receiver& q : near_) consider(q);
      return;
    }
    for (int64_t x = lo_x; x <= hi_x; ++x)
      for (int64_t z = lo_z; z <= hi_z; ++z) {
        near_receiver first{key(x, z), -1, 0, Vector3(), 0};
        for (auto it = std::lower_bound(near_.begin(), near_.end(), first, by_cell);
             it != near_.end() && it->cell == first.cell; ++it)
          consider(*it);
      }
  }

  // The cells that [from, to] covers; false when it is no finite range.
  bool cell_range(float from, float to, int64_t& lo, int64_t& hi) const {
    const float a = std::floor(from / cell_), b = std::floor(to / cell_);
    if (!(std::fabs(a) < 1e9f) || !(std::fabs(b) < 1e9f)) return false;
    lo = static_cast<int64_t>(a);
    hi = static_cast<int64_t>(b);
    return true;
  }

  std::vector<obj_world*> objects_;
  std::vector<int> types_;
  std::vector<int> anywhere_[kTypeBits];  // by type: the objects that act on it anywhere
  std::vector<near_receiver> near_;       // placed in cells, sorted by cell
  std::vector<near_receiver> unplaced_;   // positions or reaches that are not finite: always tested
  uint64_t near_types_ = 0;
  float cell_ = 8, farthest_ = 0;
  std::vector<int> offered_;
};

}  // namespace

void world_collide_every_pair() {
  for (obj_world* p = world_root; p; p = p->next)
    for (obj_world* q = world_root; q; q = q->next) q->collide(p);
}

void world_collide_all() {
  static collide_pass pass;
  if (!pass.run()) world_collide_every_pair();
}
