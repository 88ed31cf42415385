#include "collision/mesh_shape.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>
#include <unordered_map>

namespace {

// Every shape alive, by fingerprint; a shape leaves when its last model goes,
// before it is deleted, so a shape found here under the lock is whole.
struct registered {
  const mesh_shape* shape;
  std::weak_ptr<const mesh_shape> held;
};
struct shape_registry {
  std::recursive_mutex lock;  // a shape that fails to be shared is forgotten under it
  std::unordered_multimap<uint64_t, registered> shapes;
  // The latest shape made of each first triangle, by that triangle's fingerprint.
  std::unordered_map<uint64_t, registered> by_start;
};
shape_registry& registry() {
  static auto* r = new shape_registry;  // outlives every model, even at exit
  return *r;
}

uint64_t fingerprint_of(const fcl::Vector3d* corners, size_t count) {
  uint64_t h = 1469598103934665603ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(corners);
  for (size_t i = 0; i < count * sizeof(fcl::Vector3d); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

bool same_start(const mesh_shape& s, const fcl::Vector3d* first) {
  return s.tree.num_vertices >= 3 && std::memcmp(s.tree.vertices, first, 3 * sizeof(fcl::Vector3d)) == 0;
}

// The tree keeps the corners in the order they were added.
bool same_corners(const mesh_shape& s, const std::vector<fcl::Vector3d>& corners) {
  if (static_cast<size_t>(s.tree.num_vertices) != corners.size()) return false;
  for (size_t i = 0; i < corners.size(); ++i)
    if (std::memcmp(s.tree.vertices[i].data(), corners[i].data(), 3 * sizeof(double)) != 0) return false;
  return true;
}

std::unique_ptr<mesh_shape> build(const std::vector<fcl::Vector3d>& corners) {
  auto s = std::make_unique<mesh_shape>();
  const int count = static_cast<int>(corners.size());
  s->tree.beginModel(count / 3, count);
  for (size_t i = 0; i < corners.size(); i += 3) s->tree.addTriangle(corners[i], corners[i + 1], corners[i + 2]);
  if (s->tree.endModel() != fcl::BVH_OK) return nullptr;
  fcl::Vector3d lo = corners[0], hi = corners[0];
  for (const fcl::Vector3d& p : corners) {
    lo = lo.cwiseMin(p);
    hi = hi.cwiseMax(p);
  }
  s->centre = (lo + hi) * 0.5;
  for (const fcl::Vector3d& p : corners) s->radius = std::max(s->radius, (p - s->centre).norm());
  return s;
}

void forget(const mesh_shape* s) {
  shape_registry& r = registry();
  {
    std::lock_guard<std::recursive_mutex> hold(r.lock);
    auto [first, last] = r.shapes.equal_range(s->fingerprint);
    for (auto it = first; it != last; ++it)
      if (it->second.shape == s) {
        r.shapes.erase(it);
        break;
      }
    const auto start = r.by_start.find(fingerprint_of(s->tree.vertices, 3));
    if (start != r.by_start.end() && start->second.shape == s) r.by_start.erase(start);
  }
  delete s;
}

}  // namespace

std::shared_ptr<const mesh_shape> shared_mesh_shape(const std::vector<fcl::Vector3d>& corners) {
  if (corners.empty()) return nullptr;
  const uint64_t fingerprint = fingerprint_of(corners.data(), corners.size());
  shape_registry& r = registry();
  std::lock_guard<std::recursive_mutex> hold(r.lock);
  auto [first, last] = r.shapes.equal_range(fingerprint);
  for (auto it = first; it != last; ++it) {
    if (!same_corners(*it->second.shape, corners)) continue;
    // A shape whose last model is going waits for the lock to leave: not taken.
    if (std::shared_ptr<const mesh_shape> held = it->second.held.lock()) return held;
  }
  try {
    std::unique_ptr<mesh_shape> made = build(corners);
    if (!made) return nullptr;
    made->fingerprint = fingerprint;
    auto it = r.shapes.emplace(fingerprint, registered{made.get(), {}});
    std::shared_ptr<const mesh_shape> shared(made.release(), forget);
    it->second.held = shared;
    r.by_start[fingerprint_of(corners.data(), 3)] = registered{shared.get(), shared};
    return shared;
  } catch (const std::exception&) {
    return nullptr;  // no memory: a model without triangles
  }
}

std::shared_ptr<const mesh_shape> mesh_shape_beginning_with(const fcl::Vector3d* first) {
  shape_registry& r = registry();
  std::lock_guard<std::recursive_mutex> hold(r.lock);
  const auto found = r.by_start.find(fingerprint_of(first, 3));
  if (found == r.by_start.end() || !same_start(*found->second.shape, first)) return nullptr;
  return found->second.held.lock();
}
