// The collision pass: every object p of the world list, in list order, is
// offered to every object q (p itself included) as q->collide(p).
//
// When every object says what its collide can act on (obj_world::reach), the
// calls that would do nothing are left out: p goes to the objects that act on
// its type wherever it is, and to those that act on it nearby and lie near
// enough, in list order. The calls that are made come in the same order as in
// the full pass, so the world ends the pass exactly as the full pass leaves
// it. A list with any object that does not say (every class that keeps the
// default) takes the full pass.
//
// Nearby: each object that acts on some types nearby is entered in every cell
// of a grid that its reach, widened by the largest radius of the objects it
// may meet, covers; an object then finds the ones that may reach it in its
// own cell. Reaches and radii too large for the grid are tested against
// everything.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/world/obj_world.h"
#include "game/world/world_list.h"

namespace {

constexpr int kTypeBits = 64;
constexpr float kCell = 8.0f;       // grid spacing in world units
constexpr float kLargest = 64.0f;   // reaches and radii beyond this skip the grid

// An object that acts on some types only nearby.
struct near_receiver {
  Vector3 at;
  float distance;
  uint64_t types;
  int index;        // place in the list
  bool everywhere;  // its reach is too large or not finite: tested against everything
};

// Cells x0..x1 by z0..z1, both ends in.
struct cell_rect {
  int64_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
};

int64_t key(int64_t x, int64_t z) { return x * (int64_t{1} << 32) + z; }

// The receivers entered in each cell, kept together: a cell's receivers lie
// side by side (copied, in list order), so a query reads one short run.
// Built in two rounds: count() every entry, then place() them in the same
// order. The table of cells is open-addressed, a slot with no entries free;
// the next build frees only the slots this one used.
class cell_grid {
 public:
  void start(size_t entries) {
    size_t size = 16;
    while (size < 2 * entries) size *= 2;
    if (slots_.size() != size) {
      slots_.assign(size, slot{});
    } else {
      for (uint32_t i : used_) slots_[i] = slot{};
    }
    used_.clear();
    slot_of_.clear();
  }
  void count(int64_t cell) {
    const uint32_t i = find(cell);
    slot& s = slots_[i];
    if (s.count == 0) {
      s.cell = cell;
      used_.push_back(i);
    }
    s.count++;
    slot_of_.push_back(i);
  }
  // After every count(): each cell's run begins where the one before ends.
  void lay_out() {
    uint32_t begin = 0;
    for (uint32_t i : used_) {
      slots_[i].begin = begin;
      begin += slots_[i].count;
      slots_[i].count = 0;  // counts again as place() fills the run
    }
    entries_.resize(begin);
    next_ = 0;
  }
  // The entries in the order they were counted.
  void place(const near_receiver& r) {
    slot& s = slots_[slot_of_[next_++]];
    entries_[s.begin + s.count++] = r;
  }
  template <class F>
  void each(int64_t cell, F visit) const {
    const slot& s = slots_[find(cell)];
    for (uint32_t e = s.begin; e < s.begin + s.count; ++e) visit(entries_[e]);
  }

 private:
  struct slot {
    int64_t cell = 0;
    uint32_t begin = 0, count = 0;  // no entries: the slot is free
  };
  uint32_t find(int64_t cell) const {
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>((static_cast<uint64_t>(cell) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[i].count != 0 && slots_[i].cell != cell) i = (i + 1) & mask;
    return static_cast<uint32_t>(i);
  }
  std::vector<slot> slots_;
  std::vector<uint32_t> used_;     // the slots this build uses, in the order first met
  std::vector<uint32_t> slot_of_;  // each counted entry's slot
  size_t next_ = 0;                // entries placed so far
  std::vector<near_receiver> entries_;
};

// The grid cell of coordinate v on one axis (floor(v / kCell), without a
// call to floor); false when it is not finite or too far out.
bool cell_of(float v, int64_t& cell) {
  const float c = v * (1.0f / kCell);  // the same as v / kCell: kCell is a power of two
  if (!(std::fabs(c) < 1e9f)) return false;
  cell = static_cast<int64_t>(c);            // toward zero
  if (static_cast<float>(cell) > c) --cell;  // then down
  return true;
}

// Whether q may act on an object at p of radius rp: q's own test drops it
// only beyond q.distance + rp, and anything that is not a number is offered.
// Worked out without branches: the answer is a coin toss to the processor.
bool may_reach(const near_receiver& q, const Vector3& p, float rp) {
  const double dx = double(q.at.x) - p.x, dy = double(q.at.y) - p.y, dz = double(q.at.z) - p.z;
  const double r = double(q.distance) + double(rp);
  const double limit = r + 1e-4 * (1.0 + std::fabs(r));  // room for the rounding of q's own test
  const double d2 = dx * dx + dy * dy + dz * dz;
  // limit >= 0 && d2 <= limit * limit, or true when either is not a number
  return std::isnan(d2) | (!(limit < 0) & !(d2 > limit * limit));
}

class collide_pass {
 public:
  // False (and nothing done) when some object does not say what it reaches.
  bool run() {
    if (!collect()) return false;
    build_grid();
    offered_.resize(objects_.size() + near_.size());  // room for the most one object can be offered to
    for (int i = 0; i < static_cast<int>(objects_.size()); ++i) offer(i);
    return true;
  }

 private:
  bool collect() {
    objects_.clear();
    types_.clear();
    radii_.clear();
    for (auto& list : anywhere_) list.clear();
    near_.clear();
    near_types_ = 0;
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
      near_.push_back({o->position, reach.distance, nearby, index, false});
    }
    // The radius of every object that someone may reach nearby.
    widest_ = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
      const bool met = near_types_ & obj_type_bit(types_[i]);
      const float r = met ? objects_[i]->getFloat(ATTR_RADIUS) : 0.0f;
      radii_.push_back(r);
      if (r <= kLargest) widest_ = std::max(widest_, r);
    }
    return true;
  }

  // Each receiver in the cells its reach and the widest radius cover. The
  // table gets room for every cell entered (a wide reach covers hundreds),
  // counted first.
  void build_grid() {
    everywhere_.clear();
    spans_.clear();
    size_t entered = 0;
    for (int q = 0; q < static_cast<int>(near_.size()); ++q) {
      near_receiver& r = near_[q];
      const float span = std::max(r.distance, 0.0f) + widest_ + 1e-3f * (1 + r.distance + widest_);
      cell_rect c;
      if (!(r.distance <= kLargest) || !cell_of(r.at.x - span, c.x0) || !cell_of(r.at.x + span, c.x1) ||
          !cell_of(r.at.z - span, c.z0) || !cell_of(r.at.z + span, c.z1)) {
        r.everywhere = true;
        everywhere_.push_back(q);
        c = cell_rect{0, -1, 0, -1};  // none
      }
      spans_.push_back(c);
      entered += static_cast<size_t>((c.x1 - c.x0 + 1) * (c.z1 - c.z0 + 1));
    }
    cells_.start(entered);
    for (const cell_rect& c : spans_)
      for (int64_t x = c.x0; x <= c.x1; ++x)
        for (int64_t z = c.z0; z <= c.z1; ++z) cells_.count(key(x, z));
    cells_.lay_out();
    for (int q = 0; q < static_cast<int>(near_.size()); ++q) {
      const cell_rect& c = spans_[q];
      for (int64_t n = (c.x1 - c.x0 + 1) * (c.z1 - c.z0 + 1); n > 0; --n) cells_.place(near_[q]);
    }
  }

  void offer(int p) {
    const int type = types_[p];
    const uint64_t bit = obj_type_bit(type);
    obj_world* other = objects_[p];
    if (!bit) return;  // a type no one who says can act on
    const std::vector<int>& anywhere = anywhere_[type];
    if (!(near_types_ & bit)) {
      for (int q : anywhere) objects_[q]->collide(other);
      return;
    }
    int* const first = offered_.data();
    int* last = std::copy(anywhere.begin(), anywhere.end(), first);
    last = find_near(other->position, radii_[p], bit, last);
    // Each source lists its receivers in list order; only a mix needs sorting.
    if (!anywhere.empty() || !everywhere_.empty()) std::sort(first, last);
    for (const int* q = first; q != last; ++q) objects_[*q]->collide(other);
  }

  // Writes from out on the place of each nearby receiver that may act on an
  // object of the type at p; returns the end. Every receiver is written,
  // and the end moves past those that may act (no branch to mispredict).
  int* find_near(const Vector3& p, float rp, uint64_t bit, int* out) {
    auto consider = [&](const near_receiver& q) {
      *out = q.index;
      out += ((q.types & bit) != 0) & may_reach(q, p, rp);
    };
    for (int q : everywhere_) consider(near_[q]);
    int64_t x = 0, z = 0;
    if (!(rp <= kLargest) || !cell_of(p.x, x) || !cell_of(p.z, z)) {
      for (const near_receiver& q : near_)
        if (!q.everywhere) consider(q);
    } else {
      cells_.each(key(x, z), consider);
    }
    return out;
  }

  std::vector<obj_world*> objects_;
  std::vector<int> types_;
  std::vector<float> radii_;              // ATTR_RADIUS of those someone may reach nearby
  std::vector<int> anywhere_[kTypeBits];  // by type: the objects that act on it anywhere
  std::vector<near_receiver> near_;
  cell_grid cells_;
  std::vector<int> everywhere_;           // the receivers so marked
  std::vector<cell_rect> spans_;          // the cells each receiver is entered in
  uint64_t near_types_ = 0;
  float widest_ = 0;
  std::vector<int> offered_;  // one object's receivers, in list order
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
