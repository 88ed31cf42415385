#pragma once
// Stand-ins for the engine's interfaces in tests of the engine's callers.
//
// The null_* classes do nothing and return neutral values; a test derives
// from one and overrides only the operations it watches. The recording
// interfaces note every call that changes the picture, in order, into one
// list (the transform stack, meshes drawn, switches, shader slots, material
// colours, screen quads, the cursor and texts), and their meshes keep the
// vertices they are given; queries answer with fixed values. `engine` ties
// the recording interfaces into an engine record whose output procedure
// keeps every line and whose clock the test sets.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "common/tests/kept_lines.h"
#include "engine/mox23.h"

namespace fake {

// ---- what the fakes saw

// Every recorded call in order, as short texts ("push", "begin 3", "draw 0").
inline std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

// Every line handed to record_log.
inline std::vector<std::string>& log_lines() {
  static std::vector<std::string> l;
  return l;
}

inline int& meshes_deleted() {
  static int n = 0;
  return n;
}

inline void note(const char* format, ...) {
  va_list args;
  va_start(args, format);
  calls().push_back(format_text(format, args));
  va_end(args);
}

// An engine output procedure that keeps each line.
inline constexpr auto& record_log = keep_line<log_lines>;

// True when one line was exactly this text.
inline bool logged(const std::string& line) {
  for (const std::string& l : log_lines())
    if (l == line) return true;
  return false;
}

// True when some line holds this text.
inline bool log_contains(const std::string& part) {
  for (const std::string& l : log_lines())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// ---- interfaces that do nothing

class null_input : public mox23_input {
 public:
  uint32_t now = 0;      // the clock, moved by the test
  int32_t elapsed = 0;   // milliseconds since the statistics were reset
  uint32_t get_time() override { return now; }
  int32_t get_elapsed() override { return elapsed; }
  int32_t* get_cursor(int32_t* pos, uint8_t) override {
    if (pos) pos[0] = pos[1] = 0;
    return pos;
  }
  int32_t set_cursor(int32_t, int32_t) override { return 0; }
  int32_t reserved(int32_t, int32_t) override { return -1; }
};

class null_text : public mox23_text {
 public:
  void init() override {}
  void set_palette(float, float, float, int32_t) override {}
  void use_color(int32_t) override {}
  void draw_text(int32_t, float, float, const char*, int32_t) override {}
  void build_font(int32_t) override {}
  void load_font_texture(int32_t, const char*, char) override {}
  int32_t load_font(int32_t, const char*) override { return 1; }
  float text_width(int32_t, const char*) override { return 0; }
  float text_height(int32_t, const char*) override { return 0; }
  int32_t reserved(int32_t, int32_t) override { return -1; }
};

class null_render : public mox23_render {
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
  void pop_state() override {}
  void push_state() override {}
  void reset_state() override {}
  void rotate(float, float, float, float) override {}
  void translate(float, float, float) override {}
  void get_model_matrix(float*) override {}
  void begin_scene() override {}
  void end_scene() override {}
  void upload_mesh(mox23_mesh*) override {}
  void draw_mesh(mox23_mesh*) override {}
  mox23_mesh* create_mesh() override { return nullptr; }
  void set_camera(float, float, float, float, float, float, float, float, float) override {}
  float* get_world_matrix(float* out) override { return out; }
  float* get_view_matrix(float* out) override { return out; }
  int32_t reserved(int32_t, int32_t) override { return -1; }
};

class null_shader : public mox23_shader {
 public:
  int32_t init() override { return 1; }
  void set_param4(CGparameter, float, float, float, float) override {}
  void set_material(const material_colors*) override {}
  int32_t reserved(int32_t, int32_t) override { return -1; }
  const char* get_error() override { return "fake error"; }
};

class null_texture : public mox23_texture {
 public:
  int32_t init() override { return 1; }
  int32_t max_shaders() override { return MOX23_SHADER_SLOTS; }
  int32_t find_free_shader() override { return -1; }
  void free_shader(int32_t) override {}
  void free_all_shaders() override {}
  int32_t find_shader(const char*) override { return -1; }
  const char* get_shader_name(int32_t) override { return "???"; }
  void alloc_shader(int32_t, const char*) override {}
  int32_t load_shader_texture(int32_t, const char*, int32_t, char) override { return 0; }
  int32_t bind_shader_params(int32_t) override { return 0; }
  int32_t load_shader_program(int32_t, const char*, int32_t) override { return 0; }
  void set_shader_radii(int32_t, float, float, float, float) override {}
  void begin_shader(int32_t) override {}
  void end_shader(int32_t) override {}
  void set_texturing(uint8_t) override {}
  int32_t reserved(int32_t, int32_t) override { return -1; }
  int32_t min_filter(int32_t) override { return 0; }
  int32_t mag_filter(int32_t) override { return 0; }
  void alloc_textures(uint32_t*, int32_t) override {}
  int32_t load_texture(uint32_t*, const char*, int32_t, char) override { return 0; }
  void free_textures(uint32_t*, int32_t) override {}
};

// ---- recording interfaces

struct vertex {
  float u, v, nx, ny, nz, x, y, z;
};

// A mesh numbered in creation order that keeps its vertices.
class mesh : public mox23_mesh {
 public:
  explicit mesh(int n) : number(n) {}
  ~mesh() override { ++meshes_deleted(); }
  void init(int32_t count, int32_t type) override {
    mesh_type = type;
    vertex_count = count;
    primitive_count = count / 3;
    data.assign(count, vertex{});
  }
  void set_vertex(int32_t i, float u, float v, float nx, float ny, float nz, float x, float y,
                  float z) override {
    data.at(i) = vertex{u, v, nx, ny, nz, x, y, z};
  }
  void destroy() override {
    data.clear();
    vertex_count = 0;
  }
  int number;
  bool uploaded = false;
  std::vector<vertex> data;
};

// Notes the frame, the switches, the transform stack and the meshes drawn
// ("draw 3": the fourth mesh it made). The statistics read 60 frames a
// second (59 on average), 7 frames and 12 triangles.
class render : public null_render {
 public:
  std::vector<mesh*> made;  // in creation order; owned by whoever asked for them

  float get_fps() override { return 60; }
  uint64_t get_frame_count() override { return 7; }
  float get_average_fps() override { return 59; }
  int32_t get_polygon_count() override { return 12; }
  void present() override { note("present"); }
  void clear_color() override { note("clear_color"); }
  void clear_depth() override { note("clear_depth"); }
  void begin_scene() override { note("begin_scene"); }
  void end_scene() override { note("end_scene"); }
  void set_depth_test(uint8_t on) override { note("depth_test %d", on); }
  void set_solid(uint8_t on) override { note("solid %d", on); }
  void set_lighting(uint8_t on) override { note("lighting %d", on); }
  void set_color(float r, float g, float b) override { note("color %d%d%d", int(r), int(g), int(b)); }
  void set_camera(float, float, float, float, float, float, float, float, float) override {
    note("camera");
  }
  void reset_state() override { note("reset_state"); }
  void pop_state() override { note("pop"); }
  void push_state() override { note("push"); }
  void rotate(float a, float x, float y, float z) override { note("rotate %g %g %g %g", a, x, y, z); }
  void translate(float x, float y, float z) override { note("translate %g %g %g", x, y, z); }
  void upload_mesh(mox23_mesh* m) override { static_cast<mesh*>(m)->uploaded = true; }
  void draw_mesh(mox23_mesh* m) override { note("draw %d", m ? static_cast<mesh*>(m)->number : -1); }
  mox23_mesh* create_mesh() override {
    made.push_back(new mesh(static_cast<int>(made.size())));
    return made.back();
  }
};

// Notes the material colours set, to tell materials apart.
class shader : public null_shader {
 public:
  void set_material(const material_colors* colors) override {
    if (colors)
      note("material %g %g %g", colors->diffuse[0], colors->diffuse[1], colors->diffuse[2]);
    else
      note("material default");
  }
};

// Notes the shader slots begun and ended and texturing switched.
class texture : public null_texture {
 public:
  const char* get_shader_name(int32_t) override { return ""; }
  void begin_shader(int32_t slot) override { note("begin %d", slot); }
  void end_shader(int32_t slot) override { note("end %d", slot); }
  void set_texturing(uint8_t on) override { note("texturing %d", on); }
};

// Notes the cursor ("cursor 16": its size) and screen quads ("quad 2": the
// texture index).
class sprite : public mox23_sprite {
 public:
  void init() override {}
  void draw_cursor(const uint32_t*, int32_t, int32_t size) override { note("cursor %d", size); }
  void draw_centered(const uint32_t*, int32_t, int32_t) override {}
  mox23_quad* create_quad() override { return nullptr; }
  void upload_quad(mox23_quad*) override {}
  void draw_quad(mox23_quad*, const uint32_t*, int32_t index) override { note("quad %d", index); }
  int32_t reserved(int32_t, int32_t) override { return -1; }
};

// Notes each text as "text <y> <text>"; no font loads.
class text : public null_text {
 public:
  void draw_text(int32_t, float, float y, const char* s, int32_t) override {
    calls().push_back(text_call(y, s));
  }
  int32_t load_font(int32_t, const char*) override { return -1; }
  static std::string text_call(float y, const char* s) {
    char head[32];
    std::snprintf(head, sizeof head, "text %g ", static_cast<double>(y));
    return head + std::string(s ? s : "");
  }
};

// An engine record over the recording interfaces, with a fresh call list and
// log; the clock (i.now) starts at 0.
struct engine {
  render r;
  shader s;
  texture t;
  sprite sp;
  text x;
  null_input i;
  mox23_engine record;
  engine() {
    record.render = &r;
    record.shader = &s;
    record.texture = &t;
    record.sprite = &sp;
    record.text = &x;
    record.input = &i;
    record.log = record_log;
    r.engine = s.engine = t.engine = sp.engine = x.engine = i.engine = &record;
    calls().clear();
    log_lines().clear();
    meshes_deleted() = 0;
  }
};

}  // namespace fake
