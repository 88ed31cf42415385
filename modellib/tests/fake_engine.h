#pragma once
// A recording engine: render, shader and texture interfaces that note every
// call the model library makes, and meshes that keep their vertices, so
// tests can check what a model drew and in which order.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/mox23.h"

namespace fake {

struct vertex {
  float u, v, nx, ny, nz, x, y, z;
};

// Every call in order, as short texts ("push", "begin 3", "draw 0", ...).
inline std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}
// Every line the engine's output procedure was given.
inline std::vector<std::string>& log_lines() {
  static std::vector<std::string> l;
  return l;
}
inline int& meshes_deleted() {
  static int n = 0;
  return n;
}

inline void note(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  calls().push_back(text);
}

inline int record_log(const char* format, ...) {
  char text[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  log_lines().push_back(text);
  return 0;
}

inline bool logged(const std::string& line) {
  for (const std::string& l : log_lines())
    if (l == line) return true;
  return false;
}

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
  void set_vertex(int32_t i, float u, float v, float nx, float ny, float nz, float x, float y, float z) override {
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

class render : public mox23_render {
 public:
  std::vector<mesh*> made;  // in creation order; owned by the models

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
  void pop_state() override { note("pop"); }
  void push_state() override { note("push"); }
  void reset_state() override {}
  void rotate(float a, float x, float y, float z) override { note("rotate %g %g %g %g", a, x, y, z); }
  void translate(float x, float y, float z) override { note("translate %g %g %g", x, y, z); }
  void get_model_matrix(float*) override {}
  void begin_scene() override {}
  void end_scene() override {}
  void upload_mesh(mox23_mesh* m) override { static_cast<mesh*>(m)->uploaded = true; }
  void draw_mesh(mox23_mesh* m) override { note("draw %d", static_cast<mesh*>(m)->number); }
  mox23_mesh* create_mesh() override {
    made.push_back(new mesh(static_cast<int>(made.size())));
    return made.back();
  }
  void set_camera(float, float, float, float, float, float, float, float, float) override {}
  float* get_world_matrix(float* out) override { return out; }
  float* get_view_matrix(float* out) override { return out; }
  int32_t reserved(int32_t, int32_t) override { return -1; }
};

class shader : public mox23_shader {
 public:
  // The colours of the last set_material, to tell models' materials apart.
  int32_t init() override { return 1; }
  void set_param4(CGparameter, float, float, float, float) override {}
  void set_material(const material_colors* colors) override {
    if (colors)
      note("material %g %g %g", colors->diffuse[0], colors->diffuse[1], colors->diffuse[2]);
    else
      note("material default");
  }
  int32_t reserved(int32_t, int32_t) override { return -1; }
  const char* get_error() override { return "fake error"; }
};

class texture : public mox23_texture {
 public:
  int32_t init() override { return 1; }
  int32_t max_shaders() override { return MOX23_SHADER_SLOTS; }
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
  void begin_shader(int32_t slot) override { note("begin %d", slot); }
  void end_shader(int32_t slot) override { note("end %d", slot); }
  void set_texturing(uint8_t) override {}
  int32_t reserved(int32_t, int32_t) override { return -1; }
  int32_t min_filter(int32_t) override { return 0; }
  int32_t mag_filter(int32_t) override { return 0; }
  void alloc_textures(uint32_t*, int32_t) override {}
  void load_texture(uint32_t*, const char*, int32_t, char) override {}
  void free_textures(uint32_t*, int32_t) override {}
};

// An engine record over the three recording interfaces.
struct engine {
  render r;
  shader s;
  texture t;
  mox23_engine record;
  engine() {
    record.render = &r;
    record.shader = &s;
    record.texture = &t;
    record.log = record_log;
    r.engine = s.engine = t.engine = &record;
    calls().clear();
    log_lines().clear();
    meshes_deleted() = 0;
  }
};

}  // namespace fake
