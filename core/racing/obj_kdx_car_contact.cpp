// The car's collision pass: triangles gathered from terrain, water and static
// scenery near it, those its swept body sphere touches, and its collision
// model, which other objects (track marks) test against.
#include <cmath>

#include "core/racing/obj_kdx_car.h"
#include "core/world/coll_placement.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_heightmap.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_props.h"

void obj_kdx_car::kdx_car_contact(obj_world* other) {
  if (state == OBJ_DEAD || paused || !other || other == this) return;
  switch (other->getType()) {
    case OBJ_HEIGHTMAP:
      kdx_car_gather_terrain(*static_cast<obj_heightmap*>(other));
      break;
    case OBJ_STATIC:
      kdx_car_gather_static(static_cast<obj_static*>(other)->model, other->position,
                            other->getFloat(ATTR_YAW));
      break;
    case OBJ_WATER:
      kdx_car_gather_water(other->getFloat(ATTR_WATER_LEVEL));
      break;
    default:
      // Cars, marks, props and sounds give nothing; a mark that touches the
      // car pushes it from its own side.
      break;
  }
  kdx_car_filter_contacts();
}

// Only the cells under the car are walked, so a terrain's size does not
// change what a car's contacts cost.
void obj_kdx_car::kdx_car_gather_terrain(obj_heightmap& terrain) {
  land = &terrain;
  const Vector3 origin = terrain.position;
  const terrain_probe probe = terrain_probe_at(origin, terrain.getFloat(ATTR_YAW));
  terrain.triangles_near(probe.centre, probe.radius, [&](const terrain_triangle* first, size_t count) {
    gather_terrain_run(first, count, probe, origin);
  });
}

// The car drives on the water one unit below its surface.
void obj_kdx_car::kdx_car_gather_water(float water_level) {
  const float level = water_level - 1.0f;
  const float far = 100000.0f;
  const Vector3 up(0, 1, 0);
  gathered.push_back(contact_triangle{Vector3(-far, level, -far), Vector3(far, level, far),
                                      Vector3(far, level, -far), up, Vector3()});
  gathered.push_back(contact_triangle{Vector3(-far, level, -far), Vector3(far, level, far),
                                      Vector3(-far, level, far), up, Vector3()});
}

void obj_kdx_car::kdx_car_gather_static(const Model* model, Vector3 origin, float yaw_) {
  if (!body_model || !model) return;
  const Vector3 s = displacement + body.drop;
  const float r = s.length() * 0.7072f + body_radius * 1.1f + car_radius;
  if ((origin - position).length() > r + model->bound_radius) return;

  // The car's place in the prop's own axes, which are turned as it is drawn.
  const heading_turn turn(yaw_);
  Vector3 l = turn.to_model((position + s * 0.5f) - origin);
  l.y += body_radius;

  model_each_triangle(*model, model_pose::animated, [&](Vector3 A, Vector3 B, Vector3 C) {
    if (!coll_sphere_may_touch_triangle(l, r, A, B, C)) return;
    Vector3 n = (B - A).cross(C - A);
    n.normalize();
    if (coll_sphere_triangle(l, r, A, B, C, n) != 1) return;
    gathered.push_back(contact_triangle{turn.to_world(A) + origin, turn.to_world(B) + origin,
                                        turn.to_world(C) + origin, turn.to_world(n), Vector3()});
  });
}

// Runs after every collide call over the triangles gathered since the last
// run, so each gathered triangle is tested once a step and goes into touching
// at most once, whatever the number of objects in the world. (Filtering the
// whole list after every call repeated triangles in touching; the slide and
// the probes come to the same result without the repeats.)
void obj_kdx_car::kdx_car_filter_contacts() {
  const Vector3 s = displacement + body.drop;
  const float r = s.length() * 0.7072f + body_radius * 1.1f;
  const Vector3 c = position + s * 0.5f;
  if (filtered > gathered.size()) filtered = 0;  // emptied from outside since
  for (size_t i = filtered; i < gathered.size(); ++i) {
    const contact_triangle t = gathered[i];
    if (coll_sphere_triangle(c, r, t.a, t.b, t.c, t.normal) == 1) touching.push_back(t);
  }
  filtered = gathered.size();
}

void obj_kdx_car::empty_contacts() {
  touching.clear();
  gathered.clear();
  filtered = 0;
}

// Collide gathers from terrain and water wherever they are and from static
// props only within the reach of kdx_car_gather_static; the filter has
// nothing new after any other object.
collide_reach obj_kdx_car::reach() {
  if (state == OBJ_DEAD || paused) return kReachesNothing;
  const Vector3 s = displacement + body.drop;
  return {obj_type_bits({OBJ_HEIGHTMAP, OBJ_WATER}), obj_type_bit(OBJ_STATIC),
          s.length() * 0.7072f + body_radius * 1.1f + car_radius};
}

void obj_kdx_car::kdx_car_build_colmodel() {
  obj_colmodel_destroy(colModel);
  obj_build_colmodel(this, body_model);
}

// The body's place: lifted by the roll-over, turned by the heading, the
// body roll and the pitch the wheels give, and, once it rolls over, the lean.
// The lean of a car still on its wheels only measures how near it is to
// rolling over: drawn, it would swing the body round wheels that stay put.
// The drawing and the collision model take the same turns, in this order.
void obj_kdx_car::body_turns(float out[4][4]) const {
  const float turns[4][4] = {
      {yaw, 0, 1, 0}, {rolled ? lean : 0.0f, 0, 0, 1}, {roll, 0, 0, 1}, {pitch, 1, 0, 0}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i][j] = turns[i][j];
}

// Placed as the body is drawn, each time the car moves or turns (not where it
// is drawn: a car out of view must still collide where it is). The matrix is
// the world matrix on every back-end.
void obj_kdx_car::kdx_car_place_colmodel() {
  if (state == OBJ_DEAD) return;
  coll_placement placement;
  placement.translate(position);
  placement.translate(0, roll_offset.y, 0);
  float turns[4][4];
  body_turns(turns);
  for (const auto& t : turns) placement.rotate(t[0], t[1], t[2], t[3]);
  float matrix[16];
  placement.world_matrix(matrix);
  obj_colmodel_set_transform(colModel, matrix);
}
