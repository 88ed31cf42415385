#pragma once
// The race car: driven by the player's input or by a computer driver, it
// accelerates through its gears and driven wheels, slides its body sphere over
// the triangles it gathers from the scenery, tilts on its four wheels, rolls
// over when it corners too hard, and follows the course's checkpoints.
// Made from a car file "vehicles\<name>.kdx".
#include <cstdint>
#include <string>
#include <vector>

#include "common/export.h"
#include "common/vector3.h"
#include "core/world/coll_placement.h"
#include "core/world/contact_triangle.h"
#include "core/world/obj_world.h"

class Model;
class obj_heightmap;
class obj_snd_loop3d;

// Driven wheels.
constexpr int KDX_WHEELS_REAR = 0x200F;
constexpr int KDX_WHEELS_FRONT = 0x20F0;
constexpr int KDX_WHEELS_ALL = 0x20FF;

// Wheel indices.
enum kdx_wheel_index { KDX_LF = 0, KDX_LR = 1, KDX_RF = 2, KDX_RR = 3 };

struct kdx_wheel {
  int contact = 0;         // 1 while the wheel stands on a triangle
  Vector3 drop;            // how far it has fallen since it last stood on ground
  Vector3 position;        // relative to the car, turned with it
  Vector3 rest_position;   // the position with the body untilted
};

struct kdx_gear {
  float acceleration;
  float top_speed;
};

class MOX_EXPORT obj_kdx_car : public obj_world {
 public:
  // Reads "vehicles\<name>.kdx". yaw is the heading in degrees, as every
  // object is drawn with it: 0 faces +z, 90 faces +x (heading_of). Throws when the car file gives no wheel model or no third body
  // model (the collision model is built from it).
  obj_kdx_car(const char* name, obj_world* start, float yaw, float x, float y, float z);
  ~obj_kdx_car() override;

  int getType() override { return OBJ_KDX_CAR; }
  void kill() override { kdx_car_release(); }
  void draw() override { kdx_car_draw(); }
  void buildCollision() override { kdx_car_build_colmodel(); }
  void placeCollision() override { kdx_car_place_colmodel(); }
  void drawHud() override { kdx_car_debug_hud(); }
  void update() override { kdx_car_update(); }
  void setView(void* camera) override;
  void move(float v) override;
  void turn(float v) override;
  void command(int code) override;
  void collide(obj_world* other) override { kdx_car_contact(other); }
  collide_reach reach() override;
  const char* getString(int id) override;
  int getInt(int id) override;
  float getFloat(int id) override;
  void setFloat(int id, float v) override;

  // The checkpoint to reach next, held in the base's owner link.
  obj_world* next_checkpoint() const { return owner; }
  void set_next_checkpoint(obj_world* c) { owner = c; }

  // Construction, commands and reset. kdx_car_rotate turns the direction,
  // the wheels, the camera offsets and the attached camera so that the
  // heading changes by a - b; it does not change `yaw`. face turns the car to
  // a heading and sets `yaw`.
  void kdx_car_rotate(float a, float b);
  void face(float heading);
  void kdx_car_reset();
  bool kdx_car_return();  // carreturn; false when a checkpoint is missing
  void kdx_car_release();

  // Driving step.
  void kdx_car_update();
  void kdx_car_drive();
  void kdx_car_turn(float angle);
  float speed_max() const;
  float accel() const;

  // Checkpoint progress.
  void kdx_car_checkpoint();

  // Contacts and collision model.
  void kdx_car_contact(obj_world* other);
  // `Tri` has corners a, b, c, a unit normal and a bounding radius. Walks
  // the whole list.
  template <class Tri>
  void kdx_car_gather_heightmap(const Tri* triangles, size_t count, Vector3 origin, float yaw);
  // The same gathering over the terrain's cells under the car alone.
  void kdx_car_gather_terrain(obj_heightmap& terrain);
  void kdx_car_gather_water(float water_level);
  void kdx_car_gather_static(const Model* model, Vector3 origin, float yaw);
  void kdx_car_filter_contacts();
  void kdx_car_build_colmodel();
  void kdx_car_place_colmodel();
  // The body's turns {angle, axis x, y, z} in the order they are applied.
  void body_turns(float out[4][4]) const;

  // Ground contact, wheels and tilt.
  void kdx_car_move();
  void kdx_car_wheel_ray(int i);
  void kdx_car_body_tilt();
  void kdx_car_roll_wheels();
  void kdx_car_wheels_to_rest();

  // Drawing.
  void kdx_car_draw();
  Vector3 drawn_wheel_offset(const kdx_wheel& w) const;
  void kdx_car_debug_hud();

  world_link<obj_world> prev_checkpoint;
  // The terrain the car last gathered its ground from: carreturn puts the
  // car on it where it rises above the line between the checkpoints.
  world_link<obj_heightmap> land;
  char name[255] = {};
  float yaw = 0;       // heading in degrees: heading_of(direction)
  float yaw_prev = 0;
  uint32_t time_last = 0;
  float time_step = 0;
  std::vector<Vector3> cameras;
  int camera_count = 0;
  int camera_current = 0;
  Model* body_model = nullptr;
  Model* wheel_model = nullptr;
  Model* body_models[4] = {};
  Model* wheel_models[4] = {};
  // Car files give every number; these stand for the ones a file leaves out
  // or gives out of range.
  float mass = 1000;
  float wheel_radius = 0;
  float wheel_absorb = 50;
  float throttle = 0;
  float steer_input = 0;
  float steer_max = 40, steer_back = 60, steer_user = 80;
  float steer_sign = 0;
  int wheelaccel = KDX_WHEELS_REAR;
  float wheel_spin = 0;
  float steer = 0;
  float wheel_circumference = 0;
  float speed = 0;
  int gear = 0;
  std::vector<kdx_gear> gears;
  float rpm = 0;
  float rpm_min = 1000, rpm_max = 6000;
  obj_snd_loop3d* engine_sound = nullptr;
  std::string engine_sound_file;  // the car file's last "sound_engine"
  int finished = 0;
  int started = 0;
  float angle_borderline = 45;
  int rolled = 0;
  Vector3 roll_offset, roll_pivot;
  kdx_wheel wheels[4];
  kdx_wheel body;
  Vector3 displacement;
  float body_radius = 1.5f;
  float car_radius = 0;
  std::vector<contact_triangle> touching;
  std::vector<contact_triangle> gathered;
  size_t filtered = 0;  // gathered triangles the filter has seen this step
  float pitch = 0, roll = 0, lean = 0;
  float start_yaw = 0;
  world_link<obj_world> start_object;
  uint8_t paused = 0;

 // Replaces the engine sound by one of that name at the car's place (null,
  // with a warning, when the sound system cannot make one).
  void set_engine_sound(const char* sound);

 private:
  void read_car_file(const char* name);
  // Turns every vector that moves with the car about +y by angle degrees,
  // +x towards +z.
  void turn_vectors(float angle);
  void drop_engine_sound();
  void clear_motion();
  void empty_contacts();
  // The sphere terrain triangles are gathered with, in the terrain's axes.
  struct terrain_probe {
    heading_turn turn;
    Vector3 centre;
    float radius;
  };
  terrain_probe terrain_probe_at(Vector3 origin, float yaw) const;
  template <class Tri>
  void gather_terrain_run(const Tri* triangles, size_t count, const terrain_probe& probe, Vector3 origin);
};

// ---- template body ------------------------------------------------------------

// Terrain triangles near the car's next position, turned from the terrain's
// own axes into the world's as the terrain is drawn.
template <class Tri>
void obj_kdx_car::kdx_car_gather_heightmap(const Tri* triangles, size_t count, Vector3 origin,
                                           float yaw_) {
  gather_terrain_run(triangles, count, terrain_probe_at(origin, yaw_), origin);
}

inline obj_kdx_car::terrain_probe obj_kdx_car::terrain_probe_at(Vector3 origin, float yaw_) const {
  const heading_turn turn(yaw_);
  Vector3 l = turn.to_model((position + displacement) - origin);
  l.y += body_radius;
  return {turn, l, displacement.length() * 0.7072f + body_radius * 1.1f + car_radius};
}

template <class Tri>
void obj_kdx_car::gather_terrain_run(const Tri* triangles, size_t count, const terrain_probe& probe,
                                     Vector3 origin) {
  const float r = probe.radius;
  const Vector3& l = probe.centre;
  for (size_t i = 0; i < count; ++i) {
    const Tri& t = triangles[i];
    const Vector3 m = (t.a + t.b + t.c) / 3.0f;
    if (r + t.radius < (l - m).length()) continue;
    if (coll_sphere_triangle(l, r, t.a, t.b, t.c, t.normal) != 1) continue;
    contact_triangle out;
    out.a = probe.turn.to_world(t.a) + origin;
    out.b = probe.turn.to_world(t.b) + origin;
    out.c = probe.turn.to_world(t.c) + origin;
    out.normal = probe.turn.to_world(t.normal);
    out.velocity = Vector3();
    gathered.push_back(out);
  }
}
