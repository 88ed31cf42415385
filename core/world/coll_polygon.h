#pragma once
// Polygon forms of the triangle tests: a convex polygon given by count corners
// in order, closed from the last corner back to the first.
#include "common/export.h"
#include "common/vector3.h"

MOX_EXPORT int coll_point_in_polygon(const Vector3& p, const Vector3* corners, int count);
MOX_EXPORT int coll_polygon_edge_within(const Vector3& p, float r, const Vector3* corners,
                                        int count);
// 1 when the sphere (p, r) touches the polygon of unit normal n.
MOX_EXPORT int coll_sphere_polygon(const Vector3& p, float r, const Vector3* corners, int count,
                                   const Vector3& n);
// 1 when segment pq crosses the polygon's plane inside the polygon.
MOX_EXPORT int coll_segment_polygon(const Vector3& p, const Vector3& q, const Vector3* corners,
                                    int count, const Vector3& n);
