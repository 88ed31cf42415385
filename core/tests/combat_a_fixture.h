/*
 * Builds a throwaway game tree and a fake engine for combat object tests. Each test gets a folder
 * named after the process id, filled with a tone file and box models and made the working
 * directory; the packs, sound system and model table then start on it. The fake render, shader and
 * text parts append formatted lines to one shared log, so a test can compare the exact sequence of
 * transforms, model draws and texts. The fake input returns a clock that only the test moves.
 * SetUp saves the global engine, time scale and camera, and TearDown puts them back.
 */
#pragma once
// A small game tree for the combat objects: sound on the null output, a model
// table with box models, data files written by the tests, and a recording
// engine whose clock the test sets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/combat/combat_shared.h"
#include "core/core_globals.h"
#include "core/core_packs.h"
#include "core/core_sheet.h"
#include "core/core_sound.h"
#include "core/free_camera.h"
#include "core/world/obj_shared.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "tools/modelgen/modelgen.h"
#include "modellib/modellib.h"
#include "wave_fixture.h"

namespace combat_test {

namespace fs = std::filesystem;

// One log is shared by every recorder and lives until the process exits, so SetUp clears it;
// otherwise entries from the previous test would remain.
inline std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

// Formats like printf into a 256-byte buffer; vsnprintf cuts longer text to 255 characters, so a
// long drawn string is logged cut short.
inline void note(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  calls().push_back(text);
}

class clock_input : public mox23_input {
 public:
  // Changes only when a test calls advance, so every get_time call within one update sees the same
  // value.
  uint32_t now = 1000;
  uint32_t get_time() override { return now; }
  int32_t get_elapsed() override { return 0; }
  int32_t* get_cursor(int32_t* pos, uint8_t) override { return pos; }
  int32_t set_cursor(int32_t, int32_t) override { return 0; }
  int32_t reserved(int32_t, int32_t) override { return 0; }
};

// Notes the transform calls and a "model" for each model drawn (a model's
// draw starts by resetting the material).
class recording_render : public mox23_render {
 public:
  void init() override {}
  void set_zoom(float) override {}
  float get_fov() override { return 45; }
  void reset_stats() override {}
  float get_fps() override { return 0; }
  uint64_t get_frame_count() override { return 0; }
  float get_average_fps() override { return 0; }
  void present() override {}
  void clear_color() override {}
  void clear_depth() override {}
  void set_depth_test(uint8_t) override {}
  void set_solid(uint8_t) override {}
  void set_culling(uint8_t) override {}
  void set_lighting(uint8_t) override {}
  void set_line_smoothing(uint8_t) override {}
  void set_alpha_test(uint8_t) override {}
  int32_t get_polygon_count() override { return 0; }
  void set_color(float, float, float) override {}
  // Push, pop, rotate and translate are the only render calls that reach the log. %g prints 90.0f
  // as 90, so expected lines read like "rotate 90 0 1 0".
  void pop_state() override { note("pop"); }
  void push_state() override { note("push"); }
  void reset_state() override {}
  void rotate(float a, float x, float y, float z) override { note("rotate %g %g %g %g", a, x, y, z); }
  void translate(float x, float y, float z) override { note("translate %g %g %g", x, y, z); }
  void get_model_matrix(float*) override {}
  void begin_scene() override {}
  void end_scene() override {}
  void upload_mesh(mox23_mesh*) override {}
  void draw_mesh(mox23_mesh*) override {}
  mox23_mesh* create_mesh() override { return nullptr; }
  void set_camera(float, float, float, float, float, float, float, float, float) override {}
  float* get_world_matrix(float* out) override { return out; }
  float* get_view_matrix(float* out) override { return out; }
  int32_t reserved(int32_t, int32_t) override { return 0; }
};

class recording_shader : public mox23_shader {
 public:
  int32_t init() override { return 1; }
  void set_param4(CGparameter, float, float, float, float) override {}
  void set_material(const material_colors*) override {
    // Only odd-numbered calls are noted: calls 1, 2, 3 and 4 give "model" on 1 and 3, so each pair
    // of material calls counts as one model. The counter belongs to the fixture, so it starts at
    // zero in every test.
    if (++resets_ % 2 == 1) note("model");
  }
  int32_t reserved(int32_t, int32_t) override { return 0; }
  const char* get_error() override { return ""; }

 private:
  int resets_ = 0;
};

class recording_text : public mox23_text {
 public:
  void init() override {}
  void set_palette(float, float, float, int32_t) override {}
  void use_color(int32_t) override {}
  void draw_text(int32_t font, float x, float y, const char* text, int32_t align) override {
    // The text comes last, after font, position and alignment, so it may hold spaces without
    // confusing the earlier fields.
    note("text %d %g %g %d %s", font, x, y, align, text);
  }
  void build_font(int32_t) override {}
  void load_font_texture(int32_t, const char*, char) override {}
  int32_t load_font(int32_t, const char*) override { return 1; }
  float text_width(int32_t, const char*) override { return 0; }
  float text_height(int32_t, const char*) override { return 0; }
  int32_t reserved(int32_t, int32_t) override { return 0; }
};

inline void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // Binary mode writes the bytes exactly as given, with no newline translation.
  std::ofstream(path, std::ios::binary) << text;
}

// A box model of the given edge (centred on x and z, standing on y = 0).
inline void write_box(const fs::path& path, float size) {
  fs::create_directories(path.parent_path());
  modelgen::write_file(path.string(), modelgen::write_ms3d(modelgen::box_model(size)));
}

class CombatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    // The process id keeps test processes that run at once out of each other's folders; remove_all
    // clears anything left by an earlier run with the same id.
    dir_ = fs::temp_directory_path() / ("mox_combat_a_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "base");
    WaveSpec spec;
    spec.samples = tone16(440, 0.05, 22050);
    write_file((dir_ / "null.wav").string(), make_wave(spec));
    write_box(dir_ / "models" / "fragment.ms3d", 0.2f);
    write_box(dir_ / "models" / "rocket.ms3d", 0.5f);
    write_box(dir_ / "models" / "bullet.ms3d", 0.2f);
    write_box(dir_ / "models" / "target.ms3d", 4.0f);
    // The working directory changes before the packs and sound start, so the relative paths they
    // open resolve inside the temporary folder.
    fs::current_path(dir_);
    core_init_packs();
    snd_init();
    // A placeholder handle of 1 is passed because the tests have no window.
    core_sound_manager->device()->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY);
    snd_sheet_create(32);
    modellib_init(256);

    // Each part points back at the engine, and the engine at each part, before anything asks the
    // engine for them.
    input_.engine = render_.engine = shader_.engine = text_.engine = &engine_;
    engine_.input = &input_;
    engine_.render = &render_;
    engine_.shader = &shader_;
    engine_.text = &text_;
    // Saved so TearDown can restore whatever was installed before this test.
    saved_engine_ = core_engine;
    core_engine = &engine_;
    mlib_setEngineMOX23(&engine_);
    saved_scale_ = core_time_scale;
    core_time_scale = 1.0f;
    saved_camera_ = core_camera;
    core_camera.position = Vector3(0, 0, -100);
    core_camera.direction = Vector3(0, 0, 1);
    // Cleared last, so nothing logged during setup shows up in a test's log.
    calls().clear();
  }

  void TearDown() override {
    // Objects first (they own sounds), then the sound system.
    objects_.clear();
    // Restores state in reverse order of SetUp; the working directory is switched back before the
    // folder is removed.
    core_camera = saved_camera_;
    core_time_scale = saved_scale_;
    core_engine = saved_engine_;
    mlib_setEngineMOX23(nullptr);
    snd_sheet_destroy();
    snd_done();
    core_done_packs();
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  // Keeps the object (and everything linked behind it) until the test ends.
  template <class T>
  T* keep(T* o) {
    // Takes ownership. The object must come from new and must not be deleted anywhere else, or it
    // is deleted twice.
    objects_.emplace_back(o);
    return o;
  }
  // Deletes, at the end of the test, every object linked behind `head`.
  void keep_chain(obj_world* head) {
    // Moves ownership of every object after head into objects_, then unlinks them from head so it
    // no longer points at objects the fixture will delete; head itself is not taken.
    for (obj_world* o = head->next; o; o = o->next) objects_.emplace_back(o);
    head->next = nullptr;
  }
  // Lists the objects after head in link order without taking ownership; head is not included.
  std::vector<obj_world*> chain(obj_world* head) {
    std::vector<obj_world*> out;
    for (obj_world* o = head->next; o; o = o->next) out.push_back(o);
    return out;
  }

  // Advances the engine clock.
  void advance(uint32_t ms) { input_.now += ms; }

  clock_input input_;
  recording_render render_;
  recording_shader shader_;
  recording_text text_;
  mox23_engine engine_;
  mox23_engine* saved_engine_ = nullptr;
  float saved_scale_ = 0;
  free_camera saved_camera_;
  std::vector<std::unique_ptr<obj_world>> objects_;
  fs::path old_, dir_;
};

// A stand-in of another class: answers its type, health, speed, yaw, remote
// flag, score and names, and notes the damage it takes. It may carry a box
// collision model placed at its position.
class fake_target : public obj_world {
 public:
  fake_target(int type, Vector3 at) : obj_world(at), type_(type) {}
  int getType() override { return type_; }
  void damage(float d) override { taken += d; }
  // Only remote and score are stored; any other id reads 0, and setInt keeps only score, narrowed
  // to int.
  int getInt(int id) override {
    if (id == ATTR_REMOTE) return remote;
    if (id == ATTR_SCORE) return score;
    return 0;
  }
  void setInt(int id, intptr_t v) override {
    if (id == ATTR_SCORE) score = static_cast<int>(v);
  }
  // Health stays at 100 because damage adds to taken instead of lowering it.
  float getFloat(int id) override {
    if (id == ATTR_HEALTH) return health;
    if (id == ATTR_SPEED) return speed;
    if (id == ATTR_WATER_LEVEL) return water_level;
    return 0.0f;
  }
  const char* getString(int id) override { return id == ATTR_NAME ? name.c_str() : nullptr; }
  void setString(int id, const char* v) override {
    // A null killer name is stored as an empty string.
    if (id == ATTR_KILLER_NAME) killer = v ? v : "";
  }

  // A collision box of the named model, placed where the target stands.
  void give_box(const char* model_name) {
    obj_build_colmodel(this, combat_fetch_model(model_name));
    // The box is placed once, at the target's current position; moving the target later leaves the
    // box where it was.
    obj_place_colmodel(colModel, position);
  }

  int type_;
  float taken = 0, health = 100, speed = 0, water_level = 0;
  int remote = 0, score = 0;
  std::string name = "target", killer;
};

}  // namespace combat_test
