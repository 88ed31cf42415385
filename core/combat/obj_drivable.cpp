/*
 * Shared machinery of vehicles and ships: sound lifetime, start-up after the data file, teardown,
 * camera hand-off, the head-up display text and speed helpers. start must run after the data file
 * has set the model, the health and the sound file names, because it builds the sounds and the
 * collision model from them and copies health into health_max.
 */
#include "core/combat/obj_drivable.h"

#include <cmath>

#include "common/text_utils.h"
#include "core/core_globals.h"
#include "core/free_camera.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_sound.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"

namespace {

constexpr float kDegToRad = 3.1415927f / 180.0f;

template <class Sound>
void drop(Sound*& sound) {
  if (!sound) return;
  sound->kill();
  delete sound;
  sound = nullptr;
}

void drop(world_link<obj_world>& link) {
  obj_world* sound = link.get();
  drop(sound);
}

}  // namespace

void drive_read_weapon(obj_drivable& d, const char*, const parsed_line& line) {
  d.weapon_type = str_to_int(line.arg[0]);
  d.damage_min = str_to_int(line.arg[1]);
  d.damage_max = str_to_int(line.arg[2]);
}

obj_drivable::~obj_drivable() { release_sounds(); }

obj_snd_loop3d* obj_drivable::engine_sound_1() { return static_cast<obj_snd_loop3d*>(attached.get()); }

obj_snd_loop3d* obj_drivable::engine_sound_2() {
  return attached ? static_cast<obj_snd_loop3d*>(attached->next) : nullptr;
}

void obj_drivable::make_sounds() {
  // The old sounds are dropped first, so calling this again replaces them instead of adding more.
  release_sounds();
  attached = new obj_snd_loop3d(engine_sound_files[0].c_str(), position);
  // Engine sound 2 is chained as the first sound's next link, and engine_sound_2 reads it back
  // from there.
  attached->next = new obj_snd_loop3d(engine_sound_files[1].c_str(), position);
  fire_sound = new obj_snd_noloop3d(fire_sound_file.c_str(), position);
}

void obj_drivable::release_sounds() {
  drop(fire_sound);
  if (attached) {
    drop(attached->next);
    drop(attached);
  }
}

void obj_drivable::start(float yaw_degrees) {
  make_sounds();
  buildCollision();
  obj_model_prepare(model);
  obj_model_animate(model, 0.0f, 1, 0);
  yaw = yaw_degrees;
  // Yaw 0 points along +z and yaw 90 along +x, which matches atan2(direction.x, direction.z).
  direction = Vector3(std::sin(yaw * kDegToRad), 0.0f, std::cos(yaw * kDegToRad));
  direction.normalize();
  speed = 0;
  last_tick = obj_now();
  reload_left = 0;
  health_max = health;
  // These calls run after make_sounds, which has created both engine sounds.
  engine_sound_1()->command(CMD_PLAY);
  engine_sound_2()->command(CMD_STOP);
}

void obj_drivable::release() {
  model = nullptr;
  obj_colmodel_destroy(colModel);
  release_sounds();
  view = nullptr;
  state = OBJ_DEAD;
}

void obj_drivable::buildCollision() {
  obj_colmodel_destroy(colModel);
  if (!model) return;
  obj_build_colmodel(this, model);
  gun_reach = model->max.x;
}

void obj_drivable::drawHud() {
  mox23_text* text = obj_text();
  if (!text) return;
  auto line = [&](float y, const char* s) { text->draw_text(0, 800.0f, y, s, MOX23_ALIGN_LEFT); };
  line(620, name);
  // Speed times 3.6 gives km/h, and 0.4 is added before truncating, so a speed of 10 shows as 36.
  line(640, va_format("%i km/h", obj_trunc(speed * 3.6f + 0.4f)));
  line(660, va_format("\xDCzemanyag: %i l", obj_trunc(fuel)));
  line(680, va_format("P\xE1nc\xE9l: %i", obj_trunc(health)));
  if (weapon_type != 0) {
    line(700, va_format("Sebz\xE9s: %i - %i", damage_min, damage_max));
    line(720, va_format("T\xF6lt\xE9ny: %i", ammunition));
  }
}

void obj_drivable::take_view(void* camera) {
  auto* cam = static_cast<free_camera*>(camera);
  if (!cam) {
    // Letting go restores the camera's own eye offset and moves the camera out by the machine's
    // step_out offset.
    if (view) {
      view->eye_offset = view->eye_offset_copy;
      view->position += step_out();
    }
    view = nullptr;
    return;
  }
  view = cam;
  cam->eye_offset = head;
  cam->position = position;
}

float obj_drivable::shot_damage() const { return static_cast<float>(rand_range(damage_min, damage_max)); }

Vector3 obj_drivable::aim() const { return (fire_view && view) ? view->direction : direction; }

Vector3 obj_drivable::muzzle(Vector3 offset, Vector3 along) const {
  // The shot starts past the model's largest x plus 1.2 units along the aim, lifted by head_fire
  // and shifted by the side offset.
  return offset + head_fire + position + along * (gun_reach + 1.2f);
}

void obj_drivable::clamp_speed() {
  if (speed > speed_max) speed = speed_max;
  // Reverse speed is negative, so the backward limit is −speed_back.
  if (speed < -speed_back) speed = -speed_back;
}

void obj_drivable::slow_down(float decay) {
  if (speed > 0.0f) {
    // For example, a speed of 0.3 with a decay of 0.5 stops at 0 instead of going to −0.2.
    speed -= decay;
    if (speed < 0.0f) speed = 0.0f;
  } else if (speed < 0.0f) {
    speed += decay;
    if (speed > 0.0f) speed = 0.0f;
  }
}

void obj_drivable::carry_sounds() {
  // Missing engine sounds are skipped; the fire sound below follows only the position, not the
  // direction.
  for (obj_world* sound : {static_cast<obj_world*>(engine_sound_1()), static_cast<obj_world*>(engine_sound_2())}) {
    if (!sound) continue;
    sound->position = position;
    sound->direction = direction;
    sound->update();
  }
  if (fire_sound) {
    fire_sound->position = position;
    fire_sound->update();
  }
}
