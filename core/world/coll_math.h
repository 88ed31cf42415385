#pragma once
// Vector, plane, segment and ray helpers of the sphere collision. A plane is a
// unit normal n and a constant d with n.x + d = 0 on the plane.
#include "common/export.h"
#include "common/vector3.h"

// v / |v|, unguarded: a zero vector gives non-finite components.
MOX_EXPORT Vector3 vec3_normalized(const Vector3& v);
MOX_EXPORT float vec3_length(const Vector3& v);
MOX_EXPORT float coll_length_sq(const Vector3& v);
MOX_EXPORT float coll_distance(const Vector3& p, const Vector3& q);
MOX_EXPORT float coll_distance_sq(const Vector3& p, const Vector3& q);
MOX_EXPORT float vec2_length(float x, float z);

// v mirrored on the plane of unit normal n.
MOX_EXPORT Vector3 coll_reflect(const Vector3& v, const Vector3& n);

MOX_EXPORT float coll_plane_constant(const Vector3& n, const Vector3& point);
MOX_EXPORT float coll_plane_distance(const Vector3& n, float d, const Vector3& p);  // signed
MOX_EXPORT float coll_plane_abs_distance(const Vector3& n, float d, const Vector3& p);

// The point of segment ab nearest to p.
MOX_EXPORT Vector3 coll_closest_on_segment(const Vector3& a, const Vector3& b, const Vector3& p);

// 1 when the sphere (p, r) cuts the plane; dist receives p's signed distance.
MOX_EXPORT int coll_sphere_touches_plane(const Vector3& p, float r, const Vector3& n, float d,
                                         float& dist);

// The angle between u and v in radians; 0 where it is not a finite number
// (a zero vector, or rounding past -1 or 1).
MOX_EXPORT float coll_angle_between(const Vector3& u, const Vector3& v);

// Where the ray from o along v meets the plane; o itself when parallel.
MOX_EXPORT Vector3 coll_ray_plane_point(const Vector3& o, const Vector3& v, const Vector3& n, float d);
// The fraction of v after which o reaches the plane; 0 when parallel.
MOX_EXPORT float coll_ray_plane_fraction(const Vector3& o, const Vector3& v, const Vector3& n,
                                         float d);

// Roots of o + v t on the sphere (c, r): returns how many (0, 1 or 2) and puts
// them in t1 >= t2 (both 0 when there is none).
MOX_EXPORT int coll_ray_sphere(const Vector3& o, const Vector3& v, const Vector3& c, float r,
                               double& t1, double& t2);

// Segment pq against a plane and a sphere.
MOX_EXPORT int coll_segment_crosses_plane(const Vector3& p, const Vector3& q, const Vector3& n,
                                          float d);
MOX_EXPORT Vector3 coll_segment_plane_point(const Vector3& p, const Vector3& q, const Vector3& n,
                                            float d);
MOX_EXPORT int coll_segment_sphere(const Vector3& p, const Vector3& q, const Vector3& c, float r,
                                   double& t1, double& t2);
