// Steps both readers share: reading the file, bounds, engine meshes,
// material slots and the summary lines.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/file_read.h"
#include "common/memory/memory_refusal.h"
#include "modellib/model_internal.h"

// Without an engine or its log procedure the line is dropped before formatting. The text is cut at
// 1023 characters, then passed through "%s" so percent signs in names reach the log unchanged.
void mlib_log(const char* format, ...) {
  if (!model_engine || !model_engine->log) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  model_engine->log("%s", line);
}

char* copy_text(const char* text) {
  size_t n = std::strlen(text);
  char* copy = new char[n + 1];
  std::memcpy(copy, text, n + 1);
  return copy;
}

// Reads at most kGameFileMaxBytes; on failure the status from file_read_all becomes a sentence in
// why, cut to why_size.
bool read_model_file(const char* file, std::vector<uint8_t>& out, char* why, size_t why_size) {
  file_read_status status;
  if (file_read_all(file, out, kGameFileMaxBytes, &status)) return true;
  std::snprintf(why, why_size, "%s", file_read_reason(status));
  return false;
}

void compute_bounds(Model& m) {
  // The box starts at the origin, not at the first vertex, so it always holds the origin; with no
  // vertices every bound is zero.
  Vector3 lo(0, 0, 0), hi(0, 0, 0);
  float longest = 0;
  for (int i = 0; i < m.numVertices; ++i) {
    const float* p = m.vertices[i].position;
    lo = Vector3(std::min(lo.x, p[0]), std::min(lo.y, p[1]), std::min(lo.z, p[2]));
    hi = Vector3(std::max(hi.x, p[0]), std::max(hi.y, p[1]), std::max(hi.z, p[2]));
    // bound_radius is the largest distance of any vertex from the origin, not from the box centre.
    float len = Vector3(p[0], p[1], p[2]).length();
    if (len > longest) longest = len;
  }
  m.min = lo;
  m.max = hi;
  m.center = (lo + hi) * 0.5f;
  m.bound_radius = longest;
  // The vertex farthest from the centre; its distance from the origin.
  float farthest = -1;
  Vector3 best(0, 0, 0);
  // Example: vertices (0,0,0) and (4,0,0) give centre (2,0,0); both lie 2 away, the strict test
  // keeps the first, offset (-2,0,0), so bound_cradius is 0 while bound_radius is 4.
  for (int i = 0; i < m.numVertices; ++i) {
    const float* p = m.vertices[i].position;
    Vector3 offset = Vector3(p[0], p[1], p[2]) - m.center;
    float len = offset.length();
    if (len > farthest) {
      farthest = len;
      best = offset;
    }
  }
  m.bound_cradius = m.numVertices ? (best + m.center).length() : 0.0f;
}

void build_engine_meshes(Model& m, bool log_empty) {
  if (!model_engine || !model_engine->render || m.numMeshes == 0) return;
  mox23_render* render = model_engine->render;
  // Zeroed, one entry per model mesh, so empty meshes and failed create_mesh calls leave null
  // entries.
  m.meshBuffers = alloc_array<mox23_mesh*>(m.numMeshes);
  int empty = 0;
  for (int i = 0; i < m.numMeshes; ++i) {
    const ModelMesh& mesh = m.meshes[i];
    if (mesh.numTriangles == 0) {
      // Nothing to draw: no engine mesh. A file of many empty materials
      // logs the first few.
      if (log_empty && ++empty <= kEmptyMeshLines) {
        int material = mesh.materialIndex;
        const char* name = (material >= 0 && material < m.numMaterials) ? m.materials[material].name : "";
        mlib_log("^1ERROR: ^3Model mesh is NULL! ^7MeshID=%i  material='%s'  numTri=%i", i, name, 0);
      }
      continue;
    }
    mox23_mesh* buffer = render->create_mesh();
    m.meshBuffers[i] = buffer;
    // A renderer that makes no mesh leaves the entry null and the mesh is skipped.
    if (!buffer) continue;
    // Corners are not shared: triangle j's corner c is engine vertex 3*j+c with its own normal and
    // texture coordinates, so a two-triangle mesh has six, its last at index 5. Rest positions are
    // used, not animatedPosition.
    buffer->init(3 * mesh.numTriangles, 1);
    for (int j = 0; j < mesh.numTriangles; ++j) {
      const ModelTriangle& tri = m.triangles[mesh.triangleIndices[j]];
      for (int c = 0; c < 3; ++c) {
        const float* n = tri.normals[c];
        const float* p = m.vertices[tri.vertexIndices[c]].position;
        buffer->set_vertex(3 * j + c, tri.s[c], tri.t[c], n[0], n[1], n[2], p[0], p[1], p[2]);
      }
    }
    render->upload_mesh(buffer);
  }
  // Example: eleven empty meshes with log_empty log eight lines, then one saying 3 more.
  if (empty > kEmptyMeshLines)
    mlib_log("^1ERROR: ^3%i more model meshes are NULL (materials no face uses).", empty - kEmptyMeshLines);
}

void resolve_materials(Model& m, const char* name, int32_t limit) {
  int without_slot = 0;
  for (int i = 0; i < m.numMaterials; ++i) {
    ModelMaterial& mat = m.materials[i];
    // Only the first limit materials ask the loader; without a loader every material gets -1.
    // Materials past the limit are not counted here, since the next warning covers them.
    mat.materialId = load_material_cb && i < limit ? load_material_cb(mat.name) : -1;
    if (mat.materialId < 0 && i < limit) ++without_slot;
  }
  if (m.numMaterials > limit)
    mlib_log("^3Warning! Model %s names %i materials; the %i after the first %i draw without texture.", name,
             m.numMaterials, m.numMaterials - limit, limit);
  // Without a loader no slot was asked for, so nothing is reported.
  if (without_slot > 0 && load_material_cb)
    mlib_log("^3Warning! Model %s: %i of its materials found no free material slot and draw without texture.",
             name, without_slot);
}

size_t model_bytes(const model_counts& c) {
  // Each material keeps two names of at most 255 characters.
  const size_t per_material = sizeof(ModelMaterial) + sizeof(material_colors) + 2 * 256;
  const size_t per_mesh = sizeof(ModelMesh) + sizeof(mox23_mesh*) + sizeof(ModelMeshPose*) + sizeof(int32_t) + 64;
  // Per triangle the engine's three corners and the collision model add 3*116 + 384 = 732 bytes,
  // so 1000 triangles charge 732000 bytes beyond their own records.
  const size_t per_triangle = sizeof(ModelTriangle) + sizeof(int32_t) + 3 * kEngineBytesPerCorner +
                              kCollisionBytesPerTriangle;
  return size_t(c.triangles) * per_triangle + size_t(c.vertices) * sizeof(ModelVertex) +
         size_t(c.meshes) * per_mesh + size_t(c.materials) * per_material + size_t(c.poses) * sizeof(ModelMeshPose);
}

bool charge_model(Model& m, const model_counts& counts, char* why, size_t why_size) {
  const size_t bytes = model_bytes(counts);
  // memoryHeld accumulates, so every charge made for the model is given back together.
  if (memory_reserve(memory_use::model, bytes)) {
    m.memoryHeld += bytes;
    return true;
  }
  char what[40];
  std::snprintf(what, sizeof what, "its %lld triangles", static_cast<long long>(counts.triangles));
  // The sentence names the triangle count, the bytes and that the model is left out.
  memory_refusal(why, why_size, memory_use::model, what, bytes, false, kModelLeftOut);
  return false;
}

void log_summary(const char* name, const Model& m, bool ok) {
  mlib_log("^3Model summary^7:^5 %s", name);
  if (ok) {
    mlib_log(" ^8Meshes^7: %i ^8Triangles^7: %i ^8Materials^7: %i ^8Bones^7: %i", m.numMeshes,
             m.numTriangles, m.numMaterials, m.numJoints);
  } else {
    mlib_log(" ^1LOAD ERROR!");
  }
}
