#pragma once
// MOX 2.3 engine: the engine record and its seven interfaces.
//
// Every deliverable that draws includes this one header. The engine library
// hands out a `mox23_engine` record from `getEngine23API`; callers then work
// only through its interface pointers. Operations are declared in the order of
// their table slots and must stay in that order; public fields keep the order
// and widths given here because other libraries read and write them directly.
#include <cstdint>

#include "common/file_read.h"
#include "common/output.h"

// Win32, WGL and Direct3D 9 names: the window record carries the fields of
// every back-end, so every library that includes this header sees one layout.
#include <windows.h>
#include <d3d9.h>

#include <Cg/cg.h>

#include "common/vector3.h"
#include "engine/com_ptr.h"

// ---------------------------------------------------------------------------
// Constants

#define MOX23_ENGINE_VERSION 0xBEFD2310u

#define API_DIRECT3D9 0x20
#define API_OPENGL 0x11

#define MOX23_FONT_COUNT 16
#define MOX23_PALETTE_SIZE 10
#define MOX23_SHADER_SLOTS 512
#define MOX23_STATE_STACK_DEPTH 16

// A texture id that no texture owns: binding, loading or freeing it does
// nothing.
#define MOX23_NO_TEXTURE 0xFFFFFFFFu

// Text bytes with a meaning of their own.
#define MOX23_LINE_BREAK '\xA4'
#define MOX23_COLOR_ESCAPE '^'

// Text alignment.
#define MOX23_ALIGN_LEFT 0
#define MOX23_ALIGN_CENTER 1
#define MOX23_ALIGN_RIGHT 2

// Mesh types.
#define MOX23_TRIANGLE_LIST 1
#define MOX23_TRIANGLE_STRIP 2

// Kinds of shader program for load_shader_program.
#define MOX23_FRAGMENT_PROGRAM 0
#define MOX23_VERTEX_PROGRAM 1

// ---------------------------------------------------------------------------
// Records

class mox23_window;
class mox23_text;
class mox23_input;
class mox23_sprite;
class mox23_render;
class mox23_shader;
class mox23_texture;
class mox23_quad;
class mox23_mesh;

// The engine record. Allocated by a back-end factory, never freed.
struct mox23_engine {
  mox23_window* window = nullptr;
  mox23_text* text = nullptr;
  mox23_input* input = nullptr;
  mox23_sprite* sprite = nullptr;
  mox23_render* render = nullptr;
  mox23_shader* shader = nullptr;
  mox23_texture* texture = nullptr;
  mox_output_proc log = nullptr;  // every engine message line goes here
  int32_t api_type = 0;           // API_DIRECT3D9 or API_OPENGL, set by the window
};

// A 4 x 4 float matrix, row-major, used with row vectors (p' = p x M).
struct mox23_matrix {
  float m[16];
};

// One bitmap font. Records start zeroed; a font that is not built draws
// nothing.
struct font_record {
  char name[255];
  char texture_src[255];
  uint32_t texture_id;
  int32_t texture_size;  // glyph image width and height in pixels
  int32_t width_size;    // span of the glyph-position units across the image
  float scale;           // texture_size / width_size
  int32_t height;        // glyph row height; also the line height
  int32_t glyphs[256][2];  // left and right of each code's glyph
  // Direct3D glyph geometry.
  int32_t vertex_stride;
  int32_t vertex_format;
  int32_t vertex_count;
  float* vertices;
  com_ptr<IDirect3DVertexBuffer9> vertex_buffer;
  void* locked_data;
  // OpenGL: first of the font's 256 display lists (0 until built).
  uint32_t list_base;
};

// Material colours handed to the shader programs as a 4 x 4 matrix whose rows
// are ambient, diffuse, specular and (shininess, 0, 0, 0).
struct material_colors {
  float ambient[4];
  float diffuse[4];
  float specular[4];
  float shininess;
  float unused[3];
};

// One of the 512 shader slots (the engine's notion of a material).
struct shader_slot {
  uint8_t free;        // 1 free, 0 in use
  char name[64];       // "???" when free
  uint32_t textures[2];  // colour map, normal map
  CGprogram vertex_program;
  CGprogram fragment_program;
  // Handles of the parameters the engine feeds.
  CGparameter param_mvpm;
  CGparameter param_mvm;
  CGparameter param_mm;
  CGparameter param_texture1;
  CGparameter param_texture2;
  CGparameter param_options;
  CGparameter param_rad_array;
  CGparameter param_eye;
  CGparameter param_light;
  CGparameter param_material;
  com_ptr<IDirect3DVertexDeclaration9> vertex_declaration;  // Direct3D only
};

// ---------------------------------------------------------------------------
// Screen quad and mesh

// A textured rectangle of the 2-D layer: four vertices of x, y, z, u, v.
class mox23_quad {
 public:
  virtual void set(float x, float y, float w, float h, float screen_height, float sx, float sy,
                   float umin, float umax, float vmin, float vmax) = 0;
  virtual void destroy() = 0;  // releases the vertex data, keeps the object
  virtual ~mox23_quad() = default;  // the owner deletes the object after destroy
};

// Drawable geometry: a triangle list or strip filled one vertex at a time.
class mox23_mesh {
 public:
  virtual void init(int32_t count, int32_t type) = 0;
  virtual void set_vertex(int32_t index, float u, float v, float nx, float ny, float nz, float x,
                          float y, float z) = 0;
  virtual void destroy() = 0;  // releases the vertices, keeps the object
  virtual ~mox23_mesh() = default;

  int32_t mesh_type = 0;        // MOX23_TRIANGLE_LIST or MOX23_TRIANGLE_STRIP
  int32_t vertex_format = 0;    // FVF code or GL interleaved-array format
  int32_t vertex_count = 0;
  int32_t primitive_count = 0;  // triangles
  void* vertices = nullptr;     // owned by the mesh
};

// ---------------------------------------------------------------------------
// The seven interfaces. Each object starts with the `engine` back-pointer,
// set by the factory.

class mox23_window {
 public:
  virtual int32_t init() = 0;  // 1 device or context ready, 0 failure
  virtual void release() = 0;
  virtual void resize() = 0;
  virtual int32_t reserved(int32_t a, int32_t b) = 0;
  virtual HWND create_window() = 0;
  virtual float* get_projection(float* out) = 0;
  virtual int32_t set_display_mode() = 0;
  virtual bool set_pixel_format() = 0;

  mox23_engine* engine = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t bpp = 0;
  int32_t refresh = 0;
  float aspect = 0;
  HWND hwnd = nullptr;
  HICON icon = nullptr;
  HICON icon_small = nullptr;
  HINSTANCE instance = nullptr;
  DWORD style = 0;
  int32_t vsync = 0;
  RECT client_rect = {};
  WNDPROC wndproc = nullptr;
  const char* title = nullptr;
  bool fullscreen = false;
  float znear = 0;
  float zfar = 0;
  HDC hdc = nullptr;
  HGLRC hglrc = nullptr;
  PIXELFORMATDESCRIPTOR pfd = {};
  int32_t pixel_format = 0;
  com_ptr<IDirect3D9> d3d;
  com_ptr<IDirect3DDevice9> device;
  D3DDISPLAYMODE display_mode = {};
  D3DCAPS9 caps = {};
  D3DPRESENT_PARAMETERS present_params = {};
  mox23_matrix projection = {};  // not used by the fixed-function OpenGL back-end
};

class mox23_text {
 public:
  virtual void init() = 0;
  virtual void set_palette(float r, float g, float b, int32_t index) = 0;
  virtual void use_color(int32_t index) = 0;
  virtual void draw_text(int32_t font, float x, float y, const char* text, int32_t alignment) = 0;
  virtual void build_font(int32_t font) = 0;
  virtual void load_font_texture(int32_t font, const char* path, char type_letter) = 0;
  virtual int32_t load_font(int32_t font, const char* path) = 0;  // 1 loaded, -1 missing or bad
  virtual float text_width(int32_t font, const char* text) = 0;
  virtual float text_height(int32_t font, const char* text) = 0;
  virtual int32_t reserved(int32_t a, int32_t b) = 0;

  mox23_engine* engine = nullptr;
  font_record** fonts = nullptr;  // MOX23_FONT_COUNT records, made by init
  float palette[MOX23_PALETTE_SIZE][3] = {};
  // Direct3D only.
  mox23_matrix world = {}, rotation = {}, translation = {}, ortho = {}, view = {},
               saved_view = {}, saved_projection = {};
};

class mox23_input {
 public:
  virtual uint32_t get_time() = 0;    // milliseconds of the tick count
  virtual int32_t get_elapsed() = 0;  // milliseconds since the render reset_stats
  // Fills pos[0] = x, pos[1] = y; a flag whose low byte is 1 converts to the
  // 1024 x 768 virtual screen.
  virtual int32_t* get_cursor(int32_t* pos, uint8_t flag) = 0;
  virtual int32_t set_cursor(int32_t x, int32_t y) = 0;
  virtual int32_t reserved(int32_t a, int32_t b) = 0;

  mox23_engine* engine = nullptr;
};

class mox23_sprite {
 public:
  virtual void init() = 0;
  virtual void draw_cursor(const uint32_t* ids, int32_t index, int32_t size) = 0;
  virtual void draw_centered(const uint32_t* ids, int32_t index, int32_t size) = 0;
  virtual mox23_quad* create_quad() = 0;
  virtual void upload_quad(mox23_quad* quad) = 0;
  virtual void draw_quad(mox23_quad* quad, const uint32_t* ids, int32_t index) = 0;
  virtual int32_t reserved(int32_t a, int32_t b) = 0;

  mox23_engine* engine = nullptr;
  float scale_x = 0;  // window width / 1024
  float scale_y = 0;  // window height / 768
  // Direct3D only.
  mox23_matrix world = {}, rotation = {}, translation = {}, ortho = {}, view = {},
               saved_view = {}, saved_projection = {};
  int32_t cursor_size = 0;
  mox23_quad* cursor_quad = nullptr;
  int32_t centered_size = 0;
  mox23_quad* centered_quad = nullptr;
};

// Switch arguments are single bytes: 1 turns a switch on, any other value off
// (set_alpha_test ignores values other than 0 and 1).
class mox23_render {
 public:
  virtual void init() = 0;
  virtual void set_zoom(float factor) = 0;
  virtual float get_fov() = 0;
  virtual void reset_stats() = 0;
  virtual float get_fps() = 0;
  virtual uint64_t get_frame_count() = 0;
  virtual float get_average_fps() = 0;
  virtual void present() = 0;
  virtual void clear_color() = 0;
  virtual void clear_depth() = 0;
  virtual void set_depth_test(uint8_t on) = 0;
  virtual void set_solid(uint8_t on) = 0;
  virtual void set_culling(uint8_t on) = 0;
  virtual void set_lighting(uint8_t on) = 0;
  virtual void set_line_smoothing(uint8_t on) = 0;
  virtual void set_alpha_test(uint8_t on) = 0;
  virtual int32_t get_polygon_count() = 0;
  virtual void set_color(float r, float g, float b) = 0;
  virtual void pop_state() = 0;
  virtual void push_state() = 0;
  virtual void reset_state() = 0;
  virtual void rotate(float angle, float x, float y, float z) = 0;
  virtual void translate(float x, float y, float z) = 0;
  virtual void get_model_matrix(float* out) = 0;
  virtual void begin_scene() = 0;
  virtual void end_scene() = 0;
  virtual void upload_mesh(mox23_mesh* mesh) = 0;
  virtual void draw_mesh(mox23_mesh* mesh) = 0;
  virtual mox23_mesh* create_mesh() = 0;
  virtual void set_camera(float eye_x, float eye_y, float eye_z, float target_x, float target_y,
                          float target_z, float up_x, float up_y, float up_z) = 0;
  virtual float* get_world_matrix(float* out) = 0;
  virtual float* get_view_matrix(float* out) = 0;
  virtual int32_t reserved(int32_t a, int32_t b) = 0;

  mox23_engine* engine = nullptr;
  int32_t start_time = 0;  // input clock at reset_stats
  Vector3 eye{0, 0, 0};
  Vector3 target{0, 0, 0};
  float base_fov = 0;  // degrees, set by the game
  float fov = 0;       // base_fov / zoom; the window's projection reads it
  // Frame statistics.
  float fps_latched = 0;
  float frames_this_second = 0;
  float last_latch = 0;  // seconds
  uint64_t frame_count = 0;
  int32_t vertex_counter = 0;  // 3 x triangles drawn since the last present
  int32_t polygon_count = 0;   // triangles of the last presented frame
};

class mox23_shader {
 public:
  virtual int32_t init() = 0;
  virtual void set_param4(CGparameter param, float x, float y, float z, float w) = 0;
  virtual void set_material(const material_colors* colors) = 0;  // null: the default
  virtual int32_t reserved(int32_t a, int32_t b) = 0;
  virtual const char* get_error() = 0;

  mox23_engine* engine = nullptr;
  float options[4] = {};  // color_trans, color_scale, use_bumpmapping, use_parallax
  float light[4] = {};    // light position
  CGprofile vertex_profile = CG_PROFILE_UNKNOWN;
  CGprofile fragment_profile = CG_PROFILE_UNKNOWN;
  CGcontext cg_context = nullptr;
  const material_colors* material = nullptr;
  // Matrices as last handed to the programs.
  mox23_matrix mvp_matrix = {}, mv_matrix = {}, model_matrix = {}, material_matrix = {};
};

// Texture ids and the 512 shader slots. Slot operations ignore indices
// outside 0 to 511.
class mox23_texture {
 public:
  virtual int32_t init() = 0;  // 1 ok, 0 failed
  virtual int32_t max_shaders() = 0;
  virtual int32_t find_free_shader() = 0;  // -1 when none
  virtual void free_shader(int32_t slot) = 0;
  virtual void free_all_shaders() = 0;
  virtual int32_t find_shader(const char* name) = 0;  // -1 when none
  virtual const char* get_shader_name(int32_t slot) = 0;
  virtual void alloc_shader(int32_t slot, const char* name) = 0;
  // 1 when the image was loaded into the slot's texture, 0 when not.
  virtual int32_t load_shader_texture(int32_t slot, const char* path, int32_t which,
                                      char type_letter) = 0;
  virtual int32_t bind_shader_params(int32_t slot) = 0;
  // 0 loaded, -1 bad kind, -3 compile failure, -4 file not read.
  virtual int32_t load_shader_program(int32_t slot, const char* path, int32_t kind) = 0;
  virtual void set_shader_radii(int32_t slot, float a, float b, float c, float d) = 0;
  virtual void begin_shader(int32_t slot) = 0;
  virtual void end_shader(int32_t slot) = 0;
  virtual void set_texturing(uint8_t on) = 0;
  virtual int32_t reserved(int32_t a, int32_t b) = 0;
  virtual int32_t min_filter(int32_t setting) = 0;
  virtual int32_t mag_filter(int32_t setting) = 0;
  virtual void alloc_textures(uint32_t* ids, int32_t count) = 0;
  // 1 when the image was loaded into ids[index], 0 when not.
  virtual int32_t load_texture(uint32_t* ids, const char* path, int32_t index, char type_letter) = 0;
  virtual void free_textures(uint32_t* ids, int32_t count) = 0;

  mox23_engine* engine = nullptr;
  int32_t min_filter_mode = 0;  // setting filter_min: 1, 2 or 3
  int32_t mag_filter_mode = 0;  // setting filter_mag
  int32_t aniso_on = 0;
  int32_t aniso_level = 0;
  int32_t aniso_limit = 0;
  int32_t use_compressed = 0;  // 1 when textures come as DDS files
  shader_slot* shader_slots = nullptr;  // MOX23_SHADER_SLOTS records
};

// ---------------------------------------------------------------------------
// Exports of engine_mox2

extern "C" {
// A new engine record of the named back-end ("OpenGL", "DirectX9",
// "OpenGL_noshader", "DirectX9_noshader", any letter case), or null.
typedef mox23_engine* (*getEngine23API_proc)(const char* name);
// MOX23_ENGINE_VERSION.
typedef unsigned int (*getEngineVersion_proc)();

// A window mode: size in pixels, refresh rate in Hz.
struct mox23_window_mode {
  int32_t width, height, refresh;
};
// What getEngineWindowModes answers besides a count of modes.
#define MOX23_ANY_WINDOW (-1)   // the back-end opens a window of any size
#define MOX23_NO_RENDERER (-2)  // the name is no back-end
// The window modes the named back-end opens (windowed or full screen), as
// `getEngine23API` would start it: the count of modes it lists, of which the
// first `capacity` are written into `modes` (null with capacity 0 to ask for
// the count); or MOX23_ANY_WINDOW, or MOX23_NO_RENDERER.
typedef int32_t (*getEngineWindowModes_proc)(const char* name, mox23_window_mode* modes, int32_t capacity);
}

// Beside the two: the shader programs' files and what they cost, for the
// core (and the game's tests), found by name with GetProcAddress.

// Reads a game file whole, from the tree or from a pack: a block of *size
// bytes the engine frees with free(), or null with `status` saying why. A
// file longer than `most` bytes is refused before it is read.
typedef unsigned char* (*mox23_game_file_reader)(const char* game_path, uint64_t most, int* size,
                                                 file_read_status* status);

// What the shader programs have cost since the engine started, counted as
// it goes: texts handed to the compiler program, their bytes and the
// compiler's processor time for them (what the race loads' budgets count),
// files read, and the most memory the compiler program has held.
struct mox23_shader_work {
  uint64_t compiles = 0;
  uint64_t bytes = 0;
  uint64_t processor_ns = 0;
  uint64_t files_read = 0;
  uint64_t not_compiled = 0;  // texts left uncompiled because their load's budget was spent
  uint64_t load_processor_ns = 0;  // of the current race load's compiles, what went beyond each text's ordinary share
  uint32_t compiler_peak_kib = 0;
};

extern "C" {
// "engine_set_game_file_reader": every shader program text and every file
// it includes is read through `reader` (null: from the tree only).
typedef void (*engine_set_game_file_reader_proc)(mox23_game_file_reader reader);
// "engine_begin_shader_load": a race load begins. Its shader texts are read
// afresh, and its budget of compile work is whole again.
typedef void (*engine_begin_shader_load_proc)();
// "engine_shader_work": the counts above.
typedef void (*engine_shader_work_proc)(mox23_shader_work* out);
}
