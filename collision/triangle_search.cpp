/*
 * Finds contacts between triangles of two FCL mesh trees under one relative placement, either one
 * triangle pair directly or one triangle against the other shape's whole OBB tree. The placement
 * is worked out once and passed to every test. meets_in_tree fits an OBB around the lone triangle
 * and walks the other tree depth first, and it swaps arguments so the first shape's geometry
 * always goes first.
 */
#include "collision/triangle_search.h"

#include <iterator>

#include <fcl/math/bv/utility.h>
#include <fcl/math/geometry.h>
#include <fcl/narrowphase/detail/traversal/collision/intersect.h>

namespace {

using fcl::Vector3d;

struct corners {
  Vector3d p[3];
};

// The corners are in the shape's own frame; the placement is applied only inside the tests.
corners triangle_of(const mesh_shape& s, int32_t i) {
  const fcl::Triangle& k = s.tree.tri_indices[i];
  return {{s.tree.vertices[k[0]], s.tree.vertices[k[1]], s.tree.vertices[k[2]]}};
}

// a must be the first shape's triangle and b the second's, because at maps the second shape into
// the first's frame.
bool meet(const corners& a, const corners& b, const relative_placement& at) {
  return fcl::detail::Intersect<double>::intersect_Triangle(a.p[0], a.p[1], a.p[2], b.p[0], b.p[1], b.p[2], at.r,
                                                            at.t);
}

// The triangle `lone` (of the first shape when lone_is_first) against the
// tree of `other`: down every branch whose volume meets the triangle's own.
int32_t meets_in_tree(const corners& lone, bool lone_is_first, const mesh_shape& other,
                      const relative_placement& at) {
  fcl::OBBd box;
  fcl::fit(lone.p, 3, box);
  int pending[128];  // nodes still to visit: one more than the depth at most
  int count = 0;
  // The walk starts at the root, node 0.
  pending[count++] = 0;
  while (count > 0) {
    const fcl::BVNode<fcl::OBBd>& node = other.tree.getBV(pending[--count]);
    // The first shape's volume goes first, for the same reason as in meet.
    const bool overlap = lone_is_first ? fcl::overlap(at.r, at.t, box, node.bv) : fcl::overlap(at.r, at.t, node.bv, box);
    if (!overlap) continue;
    if (node.isLeaf()) {
      const corners there = triangle_of(other, node.primitiveId());
      if (lone_is_first ? meet(lone, there, at) : meet(there, lone, at)) return node.primitiveId();
    } else if (count + 2 <= static_cast<int>(std::size(pending))) {
      // The right child is pushed before the left, so the left branch is popped and searched
      // first.
      pending[count++] = node.rightChild();
      pending[count++] = node.leftChild();
    } else {
      return -1;  // a tree this deep is left to the full descent
    }
  }
  // No leaf's triangle met the lone one.
  return -1;
}

}  // namespace

relative_placement::relative_placement(const fcl::Transform3d& first, const fcl::Transform3d& second) {
  fcl::relativeTransform(first.linear(), first.translation(), second.linear(), second.translation(), r, t);
}

bool triangles_meet(const mesh_shape& first, int32_t i, const mesh_shape& second, int32_t j,
                    const relative_placement& at) {
  return meet(triangle_of(first, i), triangle_of(second, j), at);
}

int32_t first_triangle_meets(const mesh_shape& first, int32_t i, const mesh_shape& second,
                             const relative_placement& at) {
  return meets_in_tree(triangle_of(first, i), true, second, at);
}

int32_t second_triangle_meets(const mesh_shape& first, const mesh_shape& second, int32_t j,
                              const relative_placement& at) {
  return meets_in_tree(triangle_of(second, j), false, first, at);
}
