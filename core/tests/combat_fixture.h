#pragma once
// The world the combat object tests run in: a game tree in a temporary folder
// (entered as the working directory for each test) with generated models and
// a silent sound file, the sound system on the null output, the core's packs
// and model table, a recording engine whose clock the test turns, time scale
// 1, a camera looking along +z from behind the origin, and the core's
// messages kept. Stand-ins for the objects the tests aim at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/combat/obj_arrow.h"
#include "core/combat/obj_projectile.h"
#include "core/core_globals.h"
#include "core/core_packs.h"
#include "core/free_camera.h"
#include "core/sound/core_sheet.h"
#include "core/sound/core_sound.h"
#include "core/world/model_triangles.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_pose.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"
#include "support/object_fixture.h"
#include "tools/modelgen/modelgen.h"
#include "wave_fixture.h"

namespace combat_test {

namespace fs = std::filesystem;

using fake::calls;
using fake::note;
using object_test::clock_input;
using object_test::keep_message;
using object_test::messages;
using object_test::said;

// Notes the transform calls and a "model" for each model drawn (a model's
// draw starts by resetting the material).
class recording_shader : public fake::null_shader {
 public:
  void set_material(const material_colors*) override {
    if (++resets_ % 2 == 1) note("model");
  }

 private:
  int resets_ = 0;
};

inline void write_text(const fs::path& path, const std::string& text) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A box model of the given edge (centred on x and z, standing on y = 0).
inline void write_box(const fs::path& path, float size) {
  object_test::write_model(path, modelgen::box_model(size));
}

// A model of 11 key frames at 10 frames per second (the jointed fixture).
inline modelgen::Ms3dModel eleven_frames() {
  modelgen::Ms3dModel m = modelgen::jointed_model();
  m.fps = 10;
  m.totalFrames = 11;
  for (auto& j : m.joints) {
    j.rotationKeys.resize(11);
    j.translationKeys.resize(11);
  }
  return m;
}

class CombatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.enter(std::string("mox_combat_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const char* dir : {"base", "npc", "headquarters", "weapons", "playerchars", "rpg_units", "rpg_buildings"})
      fs::create_directories(dir);
    WaveSpec spec;
    spec.samples = tone16(440, 0.05, 22050);
    write_file("null.wav", make_wave(spec));
    for (const auto& [name, size] : {std::pair{"fragment", 0.2f}, {"rocket", 0.5f}, {"bullet", 0.2f},
                                     {"target", 4.0f}, {"box", 2.0f}, {"small", 1.0f}, {"tall", 4.0f},
                                     {"arrow", 0.2f}})
      write_box(fs::path("models") / (std::string(name) + ".ms3d"), size);
    object_test::write_model("models/robot.ms3d", modelgen::jointed_model());
    object_test::write_model("models/gate.ms3d", eleven_frames());
    core_output = keep_message;
    core_init_packs();
    snd_init();
    core_sound_manager->device()->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY);
    snd_sheet_create(32);
    modellib_init(256);

    input_.engine = render_.engine = shader_.engine = text_.engine = &engine_;
    engine_.input = &input_;
    engine_.render = &render_;
    engine_.shader = &shader_;
    engine_.text = &text_;
    saved_engine_ = core_engine;
    core_engine = &engine_;
    mlib_setEngineMOX23(&engine_);
    saved_scale_ = core_time_scale;
    core_time_scale = 1.0f;
    saved_camera_ = core_camera;
    core_camera.position = Vector3(0, 0, -100);
    core_camera.direction = Vector3(0, 0, 1);
    calls().clear();
    messages().clear();  // what starting the world said
  }

  void TearDown() override {
    // Objects first (they own sounds), then the sound system.
    objects_.clear();
    core_camera = saved_camera_;
    core_time_scale = saved_scale_;
    core_engine = saved_engine_;
    mlib_setEngineMOX23(nullptr);
    snd_sheet_destroy();
    snd_done();
    core_done_packs();
    tree_.leave();
  }

  static void put(const std::string& path, const std::string& text) { write_text(path, text); }

  // Keeps the object (and everything linked behind it) until the test ends.
  template <class T>
  T* keep(T* o) {
    objects_.emplace_back(o);
    return o;
  }
  // Deletes, at the end of the test, every object linked behind `head`.
  void keep_chain(obj_world* head) {
    for (obj_world* o = head->next; o; o = o->next) objects_.emplace_back(o);
    head->next = nullptr;
  }
  std::vector<obj_world*> chain(obj_world* head) {
    std::vector<obj_world*> out;
    for (obj_world* o = head->next; o; o = o->next) out.push_back(o);
    return out;
  }

  // Advances the engine clock.
  void advance(uint32_t ms) { input_.now += ms; }
  // Moves the clock on and runs the object's update.
  template <class T>
  void tick(T& obj, uint32_t ms) {
    advance(ms);
    obj.update();
  }

  clock_input input_;
  object_test::transform_render render_;
  recording_shader shader_;
  object_test::text_recorder text_;
  mox23_engine engine_;
  mox23_engine* saved_engine_ = nullptr;
  float saved_scale_ = 0;
  free_camera saved_camera_;
  std::vector<std::unique_ptr<obj_world>> objects_;
  object_test::temp_tree tree_;
};

// A stand-in of another class: answers its type, health, speed, yaw, remote
// flag, score and names, and notes the damage it takes. It may carry a box
// collision model placed at its position.
class stand_in : public obj_world {
 public:
  stand_in(int type, Vector3 at) : obj_world(at), type_(type) {}
  int getType() override { return type_; }
  void damage(float d) override { taken += d; }
  int getInt(int id) override {
    if (id == ATTR_REMOTE) return remote;
    if (id == ATTR_SCORE) return score;
    return 0;
  }
  void setInt(int id, intptr_t v) override {
    if (id == ATTR_SCORE) score = static_cast<int>(v);
  }
  float getFloat(int id) override {
    if (id == ATTR_HEALTH) return health;
    if (id == ATTR_SPEED) return speed;
    if (id == ATTR_WATER_LEVEL) return water_level;
    return 0.0f;
  }
  const char* getString(int id) override { return id == ATTR_NAME ? name.c_str() : nullptr; }
  void setString(int id, const char* v) override {
    if (id == ATTR_KILLER_NAME) killer = v ? v : "";
  }

  // A collision box of the named model, placed where the target stands.
  void give_box(const char* model_name) {
    obj_build_colmodel(this, obj_find_model(model_name));
    obj_pose(position).place(colModel);
  }

  int type_;
  float taken = 0, health = 100, speed = 0, water_level = 0;
  int remote = 0, score = 0;
  std::string name = "target", killer;
};

// A target of some type, team and health, for squads and buildings.
class team_target : public obj_world {
 public:
  team_target(int type_, int team_, Vector3 p) : obj_world(p), type(type_), team(team_) {}
  int getType() override { return type; }
  int getInt(int id) override { return id == ATTR_TEAM ? team : 0; }
  float getFloat(int id) override { return id == ATTR_HEALTH ? health : 0.0f; }
  int type, team;
  float health = 10;
};

// The arrows linked behind `shooter`, where squads and buildings put what
// they shoot, in order.
inline std::vector<obj_arrow*> arrows_behind(obj_world& shooter) {
  std::vector<obj_arrow*> arrows;
  for (obj_world* o = shooter.next; o; o = o->next)
    if (auto* a = dynamic_cast<obj_arrow*>(o)) arrows.push_back(a);
  return arrows;
}

// Deletes what is linked behind an object when the test ends, as the game's
// world list would.
class list_tail {
 public:
  explicit list_tail(obj_world& head) : head_(head) {}
  ~list_tail() {
    for (obj_world* o = head_.next; o;) {
      obj_world* following = o->next;
      delete o;
      o = following;
    }
    head_.next = nullptr;
  }

 private:
  obj_world& head_;
};

// An arrow standing still at p: what a squad or building takes as a hit.
inline obj_arrow arrow_at(obj_world* owner, float damage, int kind, Vector3 p) {
  return obj_arrow("models\\arrow.ms3d", owner, damage, kind, 1, 0, p, Vector3());
}

}  // namespace combat_test
