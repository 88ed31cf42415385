#pragma once
// What the library's source files share: its globals, the log and message
// box, and the steps both readers take.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "modellib/modellib.h"

// Set by the core before the first model loads.
extern modellib_material_proc load_material_cb;
extern modellib_release_material_proc release_material_cb;
extern mox23_engine* model_engine;

// A printf-style line through the engine's output procedure (nothing when
// there is no engine yet).
void mlib_log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The library's message box (owner: the engine window when there is one).
void msg_box(const char* text);

// Zeroed array of n records; null for n = 0.
template <class T>
T* alloc_array(size_t n) {
  return n ? new T[n]() : nullptr;
}

// A heap copy of a text, owned by the model.
char* copy_text(const char* text);

// What a model will take in memory while it lives, from its counts: its
// own records, the engine's meshes (three corners a triangle: the Direct3D
// back-ends, the largest, hold some 346 bytes a triangle in their array, the
// layer's buffer and the driver's copy) and the collision model the world
// builds of its triangles (some 375 bytes a triangle, kept once per model
// however often it is placed). The benchmarks of the engine and of the
// collision library measure both.
struct model_counts {
  int64_t triangles = 0;
  int64_t vertices = 0;
  int64_t meshes = 0;
  int64_t materials = 0;
  int64_t poses = 0;  // pose records (MS3D)
};
constexpr size_t kEngineBytesPerCorner = 116;
constexpr size_t kCollisionBytesPerTriangle = 384;
size_t model_bytes(const model_counts& counts);

// Reserves what the model will take in the race's memory budget (given back
// by Model::release). False, with the reason in `why`, when it does not fit.
bool charge_model(Model& m, const model_counts& counts, char* why, size_t why_size);

// Reads a whole game file. False (with the reason in `why`) when it cannot be
// opened, read, or is larger than a game file may be (kGameFileMaxBytes).
bool read_model_file(const char* file, std::vector<uint8_t>& out, char* why, size_t why_size);

// min/max (holding the origin), center and both radii from the vertex positions.
void compute_bounds(Model& m);

// One engine mesh per model mesh with triangles, a triangle list filled
// from the triangle records; a mesh without triangles gets none (its
// meshBuffers entry stays null) and, with `log_empty` (3DS), an error line,
// for the first kEmptyMeshLines of them.
constexpr int kEmptyMeshLines = 8;
void build_engine_meshes(Model& m, bool log_empty);

// The colours handed to the shader programs: ambient, diffuse and specular
// rows, then the shininess and three zeros.
void set_material_colors(material_colors& colors, const ModelMaterial& mat);

// Asks the material loader for the shader slot of every material (the
// loader shares a slot among the materials of one texture), the first
// `limit` of them; a material beyond those, or one that finds no free slot,
// gets none and draws plain, and the log says so naming the model.
void resolve_materials(Model& m, const char* name, int32_t limit);

// The two summary lines after a load, or the load error.
void log_summary(const char* name, const Model& m, bool ok);

// Reasons a file is refused are written into a small buffer by the readers:
// room for the memory sentence (common/memory/memory_refusal.h) without a path.
constexpr size_t kWhySize = 256;

// What the game does with a model whose file does not fit in memory: it is
// stored without meshes and draws nothing.
constexpr const char* kModelLeftOut = "the model is left out";
