/*
 * Test doubles for the five engine interfaces a frame touches: render, texture, sprite, text and
 * input each override their mox23 base. Calls that draw or change drawing state append a short
 * string to the shared `calls` list, while queries return fixed numbers and `input` reads its time
 * from `now`. Constructing `engine` wires the five members into one `mox23_engine` record and
 * resets `calls` and `now`. Because both are inline globals, a test should keep one `engine` alive
 * at a time, since two would share the same list and clock.
 */
#pragma once
// An engine record whose interfaces write every call that changes the picture
// into one list, so a test reads the order of a frame. Queries answer with
// fixed values; the clock is set by the test.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/mox23.h"

namespace recording {

// Inline, so every translation unit that includes this header shares one list; the `engine`
// constructor empties it.
inline std::vector<std::string> calls;
// `input::get_time` returns this value unchanged, so a test moves time by assigning it; the
// `engine` constructor sets it back to 0.
inline uint32_t now = 0;  // the engine clock, in milliseconds

inline void note(const std::string& call) { calls.push_back(call); }

// draw_text is written as "text <y> <text>".
inline std::string text_call(float y, const char* text) {
  // The 32 bytes hold "text " plus any float in %g form, which drops trailing zeros: y = 12.0
  // gives "text 12 ", and y = 12.5 gives "text 12.5 ".
  char head[32];
  snprintf(head, sizeof head, "text %g ", static_cast<double>(y));
  // A null string is written as empty, leaving only the head, e.g. "text 12 ".
  return head + std::string(text ? text : "");
}

class render : public mox23_render {
 public:
  void init() override {}
  void set_zoom(float) override {}
  float get_fov() override { return 45; }
  void reset_stats() override {}
  float get_fps() override { return 60; }
  uint64_t get_frame_count() override { return 7; }
  float get_average_fps() override { return 59; }
  void present() override { note("present"); }
  void clear_color() override { note("clear_color"); }
  void clear_depth() override { note("clear_depth"); }
  // std::to_string widens the uint8_t, so the entry reads as a number, e.g. "depth_test 1" rather
  // than a raw character.
  void set_depth_test(uint8_t on) override { note("depth_test " + std::to_string(on)); }
  void set_solid(uint8_t on) override { note("solid " + std::to_string(on)); }
  void set_culling(uint8_t) override {}
  void set_lighting(uint8_t on) override { note("lighting " + std::to_string(on)); }
  void set_line_smoothing(uint8_t) override {}
  void set_alpha_test(uint8_t) override {}
  int32_t get_polygon_count() override { return 12; }
  void set_color(float r, float g, float b) override {
    // The channels are truncated to int and joined without separators: (1.0, 0.5, 0.0) becomes
    // "color 100", so fractional channels all read as 0.
    note("color " + std::to_string(int(r)) + std::to_string(int(g)) + std::to_string(int(b)));
  }
  void pop_state() override {}
  void push_state() override {}
  void reset_state() override { note("reset_state"); }
  void rotate(float, float, float, float) override {}
  void translate(float, float, float) override {}
  void get_model_matrix(float*) override {}
  void begin_scene() override { note("begin_scene"); }
  void end_scene() override { note("end_scene"); }
  void upload_mesh(mox23_mesh*) override {}
  void draw_mesh(mox23_mesh*) override { note("draw_mesh"); }
  mox23_mesh* create_mesh() override { return nullptr; }
  void set_camera(float, float, float, float, float, float, float, float, float) override { note("camera"); }
  // Both matrix getters leave `out` untouched and hand it back.
  float* get_world_matrix(float* out) override { return out; }
  float* get_view_matrix(float* out) override { return out; }
  int32_t reserved(int32_t, int32_t) override { return -1; }
};

class texture : public mox23_texture {
 public:
  int32_t init() override { return 1; }
  int32_t max_shaders() override { return 0; }
  int32_t find_free_shader() override { return -1; }
  void free_shader(int32_t) override {}
  void free_all_shaders() override {}
  int32_t find_shader(const char*) override { return -1; }
  const char* get_shader_name(int32_t) override { return ""; }
  void alloc_shader(int32_t, const char*) override {}
  void load_shader_texture(int32_t, const char*, int32_t, char) override {}
  int32_t bind_shader_params(int32_t) override { return 0; }
  int32_t load_shader_program(int32_t, const char*, int32_t) override { return 0; }
  void set_shader_radii(int32_t, float, float, float, float) override {}
  void begin_shader(int32_t) override {}
  void end_shader(int32_t) override {}
  void set_texturing(uint8_t on) override { note("texturing " + std::to_string(on)); }
  int32_t reserved(int32_t, int32_t) override { return -1; }
  int32_t min_filter(int32_t) override { return 0; }
  int32_t mag_filter(int32_t) override { return 0; }
  void alloc_textures(uint32_t*, int32_t) override {}
  void load_texture(uint32_t*, const char*, int32_t, char) override {}
  void free_textures(uint32_t*, int32_t) override {}
};

class sprite : public mox23_sprite {
 public:
  void init() override {}
  // Only the size is recorded; the pixel data and the other argument are dropped.
  void draw_cursor(const uint32_t*, int32_t, int32_t size) override { note("cursor " + std::to_string(size)); }
  void draw_centered(const uint32_t*, int32_t, int32_t) override {}
  mox23_quad* create_quad() override { return nullptr; }
  void upload_quad(mox23_quad*) override {}
  void draw_quad(mox23_quad*, const uint32_t*, int32_t index) override { note("quad " + std::to_string(index)); }
  int32_t reserved(int32_t, int32_t) override { return -1; }
};

class text : public mox23_text {
 public:
  void init() override {}
  void set_palette(float, float, float, int32_t) override {}
  void use_color(int32_t) override {}
  // Only y and the string are recorded; x, the font and the last argument leave no trace.
  void draw_text(int32_t, float, float y, const char* s, int32_t) override { note(text_call(y, s)); }
  void build_font(int32_t) override {}
  void load_font_texture(int32_t, const char*, char) override {}
  int32_t load_font(int32_t, const char*) override { return -1; }
  float text_width(int32_t, const char*) override { return 0; }
  float text_height(int32_t, const char*) override { return 0; }
  int32_t reserved(int32_t, int32_t) override { return -1; }
};

class input : public mox23_input {
 public:
  uint32_t get_time() override { return now; }
  // Fixed at 3000 whatever `now` says, so elapsed time does not follow the test's clock.
  int32_t get_elapsed() override { return 3000; }
  // Writes 0, 0 into the caller's array, which must hold at least two ints, and returns it.
  int32_t* get_cursor(int32_t* pos, uint8_t) override {
    pos[0] = pos[1] = 0;
    return pos;
  }
  int32_t set_cursor(int32_t, int32_t) override { return 1; }
  int32_t reserved(int32_t, int32_t) override { return -1; }
};

// The record with the five interfaces a frame uses.
struct engine {
  render r;
  texture t;
  sprite s;
  text x;
  input i;
  // Brace-initialized, so any field of the record the constructor does not assign stays zero.
  mox23_engine record{};

  engine() {
    record.render = &r;
    record.texture = &t;
    record.sprite = &s;
    record.text = &x;
    record.input = &i;
    // Clearing here means each newly built engine starts from an empty list, even if an earlier
    // test left entries behind.
    calls.clear();
    now = 0;
  }
};

}  // namespace recording
