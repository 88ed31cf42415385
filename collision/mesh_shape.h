#pragma once
// The part of a collision model that its triangles alone decide: the bounding
// volume tree and the sphere about them. Models made from the same triangles,
// in the same order, share one (a race's cones all come from one model file):
// a heap of them reads one tree, and memory holds one.
#include <memory>
#include <vector>

#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/OBB.h>

struct mesh_shape {
  // Oriented boxes: the race asks only whether models touch, never how far
  // apart they are, so the swept spheres FCL can keep beside the boxes for
  // distances would double the tree (some 600 bytes a triangle against 375).
  fcl::BVHModel<fcl::OBBd> tree;
  fcl::Vector3d centre = fcl::Vector3d::Zero();  // the sphere about the box of the corners
  double radius = 0;
  uint64_t fingerprint = 0;  // of the corners, to find it again
};

// The shape of these corners (three per triangle, none left out), made or
// found; null when no tree can be built.
std::shared_ptr<const mesh_shape> shared_mesh_shape(const std::vector<fcl::Vector3d>& corners);

// The latest shape still alive whose corners begin with these three, so that
// a model of many triangles made again (a prop a race places many times) can
// follow it as its triangles come in instead of gathering and comparing them
// all; null when there is none.
std::shared_ptr<const mesh_shape> mesh_shape_beginning_with(const fcl::Vector3d* first);
