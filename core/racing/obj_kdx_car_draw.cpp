// Drawing the car: four wheels and the body with the current level of detail,
// and the debug lines of the driving values.
#include "common/text_utils.h"
#include "core/core_globals.h"
#include "core/racing/obj_kdx_car.h"
#include "core/world/coll_placement.h"
#include "core/world/obj_kit.h"
#include "core/world/world_draw.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"

namespace {

// Draw order of the wheels.
constexpr int kWheelOrder[4] = {KDX_LR, KDX_LF, KDX_RR, KDX_RF};

bool is_left(int wheel) { return wheel == KDX_LR || wheel == KDX_LF; }
bool is_front(int wheel) { return wheel == KDX_LF || wheel == KDX_RF; }

void draw_model(Model* m) { m->draw(); }

}  // namespace

// Where a wheel is drawn: its rest place in the car, turned with the body's
// roll and pitch, so the wheels stay where the body has them.
Vector3 obj_kdx_car::drawn_wheel_offset(const kdx_wheel& w) const {
  const heading_turn turn(yaw);
  Vector3 p = turn.to_model(w.rest_position);
  p = vec_rotate_z(p, roll * 0.017453292f);
  p = vec_rotate_x(p, pitch * 0.017453292f);
  return turn.to_world(p);
}

// Body and wheels are one body: the wheels sit where the body's turns put
// them and share its heading and pitch (the roll turns their places only:
// the render interface would turn a rolled wheel about the wrong axis as it
// spins).
void obj_kdx_car::kdx_car_draw() {
  if (state == OBJ_DEAD || !colModel || !body_model || !wheel_model) return;
  mox23_render* r = obj_render();
  if (!r || !cam_in_front(position, obj_model_radius(body_model))) return;

  r->push_state();
  for (int wheel : kWheelOrder) {
    const kdx_wheel& w = wheels[wheel];
    r->push_state();
    if (rolled) {
      // Rolling over, the wheels follow the lean without spinning or steering.
      r->translate(position.x + w.position.x, position.y + w.position.y, position.z + w.position.z);
      r->rotate(yaw, 0, 1, 0);
      r->rotate(is_left(wheel) ? lean + 180.0f : lean, 0, 0, 1);
    } else {
      // The left wheels are the same model turned round; the front ones show
      // half the turning rate as their steering angle.
      const Vector3 at = position + drawn_wheel_offset(w);
      r->translate(at.x, at.y, at.z);
      if (is_left(wheel)) r->rotate(180.0f, 0, 1, 0);
      r->rotate(yaw, 0, 1, 0);
      if (is_front(wheel)) r->rotate(-steer * 0.5f, 0, 1, 0);
      r->rotate(is_left(wheel) ? -(wheel_spin + pitch) : wheel_spin + pitch, 1, 0, 0);
    }
    draw_model(wheel_model);
    r->pop_state();
  }

  r->push_state();
  r->translate(position.x, position.y, position.z);
  r->translate(0, roll_offset.y, 0);
  float turns[4][4];
  body_turns(turns);
  for (const auto& t : turns) r->rotate(t[0], t[1], t[2], t[3]);
  draw_model(body_model);
  r->pop_state();
  r->pop_state();
}

void obj_kdx_car::kdx_car_debug_hud() {
  mox23_text* text = obj_text();
  if (!text) return;
  text->draw_text(0, 60, 200, va_format("rpm = %i", static_cast<int>(rpm)), 0);
  text->draw_text(0, 60, 220, va_format("rpm_min = %i", static_cast<int>(rpm_min)), 0);
  text->draw_text(0, 60, 240, va_format("rpm_max = %i", static_cast<int>(rpm_max)), 0);
  text->draw_text(1, 60, 260, va_format("speed_max() = %i", static_cast<int>(speed_max() * 3.6f)), 0);
  text->draw_text(1, 60, 280, va_format("accel() = %i", static_cast<int>(accel())), 0);
  text->draw_text(0, 60, 300, va_format("speed = %i km/h", static_cast<int>(speed * 3.6f)), 0);
  text->draw_text(0, 60, 320, va_format("gear = %i", gear + 1), 0);
}
