// Model3DS: a 3DS scene converted into one mesh per material, with the axes
// turned to y up, the master scale applied and the face normals smoothed
// per vertex.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

#include "common/text_utils.h"
#include "modellib/model_3ds.h"
#include "modellib/model_3ds_scene.h"
#include "modellib/model_internal.h"

namespace {

// Every group's material: the last one of that name, ignoring case. A group
// naming no material falls back to material 0, or to none when there are no
// materials; the first such group of a file is shown in a message box, the
// others are counted in one log line.
void resolve_groups(Scene3DS& scene) {
  int count = static_cast<int>(scene.materials.size());
  std::unordered_map<std::string, int> material_named;
  for (int m = 0; m < count; ++m) material_named[str_fold_case(scene.materials[m].name.c_str())] = m;
  int unknown = 0;
  for (Object3DS& object : scene.objects) {
    for (MaterialGroup3DS& group : object.groups) {
      const auto found = material_named.find(str_fold_case(group.name.c_str()));
      if (found != material_named.end()) {
        group.materID = found->second;
        continue;
      }
      group.materID = count > 0 ? 0 : -1;
      if (unknown++ > 0) continue;
      char text[700];
      std::snprintf(text, sizeof text, "matername = %s\nmom->name = %s\n\nmom->materID = %i", group.name.c_str(),
                    group.name.c_str(), -1);
      msg_box(text);
    }
  }
  if (unknown > 1) mlib_log("^3%i more material groups name a material the file does not define.", unknown - 1);
}

// Faces must name vertices their object has. Each face a group lists
// becomes a triangle: an object's groups may list no more faces in all than
// the object has.
bool check_faces(const Scene3DS& scene, char* why, size_t why_size) {
  for (size_t o = 0; o < scene.objects.size(); ++o) {
    const Object3DS& object = scene.objects[o];
    unsigned n = static_cast<unsigned>(object.vertexCount());
    size_t listed = 0;
    for (const MaterialGroup3DS& group : object.groups) listed += group.faces.size();
    if (listed > object.faces.size()) {
      std::snprintf(why, why_size, "object %zu: its groups list more faces than its %zu", o, object.faces.size());
      return false;
    }
    for (const MaterialGroup3DS& group : object.groups) {
      for (uint16_t f : group.faces) {
        const Face3DS& face = object.faces[f];
        if (face.a >= n || face.b >= n || face.c >= n) {
          std::snprintf(why, why_size, "object %zu: face %u uses a vertex past its %u vertices", o, f, n);
          return false;
        }
      }
    }
  }
  return true;
}

Vector3 position_of(const Model& m, int v) {
  const float* p = m.vertices[v].position;
  return Vector3(p[0], p[1], p[2]);
}

void fill_vertices(Model& m, const Scene3DS& scene) {
  // A file without a master scale is drawn at its own size.
  float s = scene.hasMasterScale ? scene.masterScale : 1.0f;
  int v = 0;
  for (const Object3DS& object : scene.objects) {
    for (int i = 0; i < object.vertexCount(); ++i, ++v) {
      const float* p = &object.vertices[3 * i];
      ModelVertex& out = m.vertices[v];
      out.boneId = -1;
      out.position[0] = -p[0] * s;
      out.position[1] = p[2] * s;
      out.position[2] = p[1] * s;
      std::memcpy(out.animatedPosition, out.position, sizeof out.position);
    }
  }
}

void fill_triangles(Model& m, const Scene3DS& scene) {
  std::vector<int> filled(m.numMeshes, 0);
  int next = 0, offset = 0;
  for (const Object3DS& object : scene.objects) {
    for (const MaterialGroup3DS& group : object.groups) {
      if (group.materID < 0) continue;
      ModelMesh& mesh = m.meshes[group.materID];
      for (uint16_t f : group.faces) {
        const Face3DS& face = object.faces[f];
        ModelTriangle& tri = m.triangles[next];
        const uint16_t corners[3] = {face.a, face.b, face.c};
        for (int c = 0; c < 3; ++c) {
          tri.vertexIndices[c] = corners[c] + offset;
          // Corners past the texture coordinates get (0, 0).
          bool mapped = corners[c] < object.texcoordCount();
          tri.s[c] = mapped ? object.texcoords[2 * corners[c]] : 0.0f;
          tri.t[c] = mapped ? object.texcoords[2 * corners[c] + 1] : 0.0f;
        }
        Vector3 pa = position_of(m, tri.vertexIndices[0]);
        Vector3 pb = position_of(m, tri.vertexIndices[1]);
        Vector3 pc = position_of(m, tri.vertexIndices[2]);
        Vector3 n = (pc - pa).cross(pb - pa);
        n.normalize();
        for (auto& corner : tri.normals) {
          corner[0] = n.x;
          corner[1] = n.y;
          corner[2] = n.z;
        }
        mesh.triangleIndices[filled[group.materID]++] = next++;
      }
    }
    offset += object.vertexCount();
  }
}

void smooth_normals(Model& m) {
  std::vector<Vector3> sums(m.numVertices, Vector3(0, 0, 0));
  for (int i = 0; i < m.numTriangles; ++i) {
    const ModelTriangle& tri = m.triangles[i];
    Vector3 n(tri.normals[0][0], tri.normals[0][1], tri.normals[0][2]);
    for (int c = 0; c < 3; ++c) sums[tri.vertexIndices[c]] += n;
  }
  for (Vector3& n : sums) n.normalize();
  for (int i = 0; i < m.numTriangles; ++i) {
    ModelTriangle& tri = m.triangles[i];
    for (int c = 0; c < 3; ++c) {
      const Vector3& n = sums[tri.vertexIndices[c]];
      tri.normals[c][0] = n.x;
      tri.normals[c][1] = n.y;
      tri.normals[c][2] = n.z;
    }
  }
}

void fill_materials(Model& m, const Scene3DS& scene) {
  for (int i = 0; i < m.numMaterials; ++i) {
    const Material3DS& in = scene.materials[i];
    ModelMaterial& mat = m.materials[i];
    // Materials are known by their texture file, not by their own name.
    mat.name = copy_text(in.textureName.c_str());
    std::memcpy(mat.ambient, in.ambient, sizeof mat.ambient);
    std::memcpy(mat.diffuse, in.diffuse, sizeof mat.diffuse);
    std::memcpy(mat.specular, in.specular, sizeof mat.specular);
    mat.shininess = in.shininess;
    mat.materialId = -1;
    set_material_colors(m.materialColors[i], mat);
  }
}

// The scene read and converted into the model's arrays.
bool tds_convert(Model& m, const uint8_t* data, size_t size, char* why, size_t why_size) {
  std::unique_ptr<Scene3DS, void (*)(Scene3DS*)> scene(model3ds_parse(data, size, why, why_size), model3ds_free);
  if (!scene) return false;
  resolve_groups(*scene);
  if (!check_faces(*scene, why, why_size)) return false;

  int materials = static_cast<int>(scene->materials.size());
  int64_t vertices = 0;
  std::vector<int64_t> per_mesh(materials, 0);
  for (const Object3DS& object : scene->objects) {
    vertices += object.vertexCount();
    for (const MaterialGroup3DS& group : object.groups)
      if (group.materID >= 0) per_mesh[group.materID] += static_cast<int64_t>(group.faces.size());
  }
  // Only faces that some group draws become triangles.
  int64_t triangles = 0;
  for (int64_t n : per_mesh) triangles += n;
  // Many objects of many faces: the model takes what the race's memory
  // budget has room for, and nothing is built before it is reserved.
  model_counts counts;
  counts.triangles = triangles;
  counts.vertices = vertices;
  counts.meshes = counts.materials = materials;
  if (!charge_model(m, counts, why, why_size)) return false;

  // Each count is set once its array is there, so a failed allocation
  // leaves a model that releases cleanly.
  m.meshes = alloc_array<ModelMesh>(materials);
  m.numMeshes = materials;
  m.materials = alloc_array<ModelMaterial>(materials);
  m.numMaterials = materials;
  m.materialColors = alloc_array<material_colors>(materials);
  for (int i = 0; i < materials; ++i) {
    m.meshes[i].materialIndex = i;
    m.meshes[i].triangleIndices = alloc_array<int32_t>(per_mesh[i]);
    m.meshes[i].numTriangles = static_cast<int32_t>(per_mesh[i]);
  }
  m.numJoints = 0;
  m.vertices = alloc_array<ModelVertex>(vertices);
  m.numVertices = static_cast<int32_t>(vertices);
  m.triangles = alloc_array<ModelTriangle>(triangles);
  m.numTriangles = static_cast<int32_t>(triangles);

  fill_vertices(m, *scene);
  compute_bounds(m);
  m.fps = 30.0f;
  m.totalFrames = 0;
  fill_triangles(m, *scene);
  smooth_normals(m);
  fill_materials(m, *scene);
  m.transparency = 0;
  return true;
}

}  // namespace

bool tds_read(Model& m, const uint8_t* data, size_t size, char* why, size_t why_size) {
  try {
    return tds_convert(m, data, size, why, why_size);
  } catch (const std::bad_alloc&) {
    m.release();
    m.reset();
    std::snprintf(why, why_size, "out of memory");
    return false;
  }
}

Model3DS::Model3DS(const char* name, const char* file) {
  bool ok = load(file);
  if (ok) resolve_materials(*this, name, numMaterials);
  log_summary(name, *this, ok);
}

bool Model3DS::load(const char* file) {
  std::vector<uint8_t> data;
  char why[kWhySize] = "";
  if (!read_model_file(file, data, why, sizeof why) || !tds_read(*this, data.data(), data.size(), why, sizeof why)) {
    mlib_log("^1Model file^5 %s^1: %s", file, why);
    return false;
  }
  build_engine_meshes(*this, true);
  return true;
}

void Model3DS::draw() {
  if (!model_engine) return;
  model_engine->shader->set_material(nullptr);
  for (int i = 0; i < numMaterials && i < numMeshes; ++i) {
    if (meshes[i].numTriangles == 0) continue;  // a material no face uses
    model_engine->shader->set_material(&materialColors[i]);
    drawMesh(i);
  }
  model_engine->shader->set_material(nullptr);
}

void Model3DS::drawFrame(int, int, float) {
  if (!model_engine) return;
  mox23_render* render = model_engine->render;
  model_engine->shader->set_material(nullptr);
  for (int i = 0; i < numMaterials && i < numMeshes; ++i) {
    if (meshes[i].numTriangles == 0) continue;
    model_engine->shader->set_material(&materialColors[i]);
    render->push_state();
    drawMesh(i);
    render->pop_state();
  }
  model_engine->shader->set_material(nullptr);
}
