/*
 * Serialises in-memory models to bytes in two layouts, MS3D and 3DS, and builds small fixture
 * models and scenes to feed them. A writer appends little-endian integers, floats and fixed or
 * zero-terminated strings to a byte vector. write_ms3d walks a model's vertices, triangles,
 * groups, materials, animation header and joints in that fixed order. The 3DS side first builds a
 * tree of Chunk values (main, editor, materials, objects, meshes), and write_chunk flattens it
 * depth first, patching each chunk's length once its children are written. The fixture functions
 * fill Ms3dModel or TdsScene values, and write_file puts any byte vector on disk.
 */
#include "tools/modelgen/modelgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace modelgen {

namespace {

// Appends to `out` in little-endian order, low byte first, so u32(9) gives the bytes 09 00 00 00.
struct writer {
  bytes out;
  void u8(uint8_t v) { out.push_back(v); }
  void u16(uint16_t v) {
    u8(v & 0xFF);
    u8(v >> 8);
  }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) u8((v >> (8 * i)) & 0xFF);
  }
  // Stores the float's exact bit pattern through u32, so it shares that byte order.
  void f32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    u32(bits);
  }
  void floats(const float* f, int n) {
    for (int i = 0; i < n; ++i) f32(f[i]);
  }
  // A fixed field: the text cut to the field, zero-padded.
  void field(const std::string& text, size_t width) {
    // A text of `width` characters or more fills the whole field and gets no zero after it.
    for (size_t i = 0; i < width; ++i) u8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
  }
  // A variable-length string ending in one zero byte; an empty text is that zero alone.
  void text(const std::string& t) {
    for (char c : t) u8(static_cast<uint8_t>(c));
    u8(0);
  }
};

// One animation key: its time, then x, y and z, 16 bytes in all.
void key(writer& w, const Ms3dKey& k) {
  w.f32(k.time);
  w.f32(k.x);
  w.f32(k.y);
  w.f32(k.z);
}

}  // namespace

// Each count is cast to 16 bits and each vertex bone to one byte, so a bone of -1 is stored as 255
// and every list must hold at most 65535 entries to be counted right.
bytes write_ms3d(const Ms3dModel& m) {
  writer w;
  // The ten-character magic fills its field exactly, so no zero follows it.
  w.field("MS3D000000", 10);
  w.u32(static_cast<uint32_t>(m.version));
  w.u16(static_cast<uint16_t>(m.vertices.size()));
  for (const Ms3dVertex& v : m.vertices) {
    // Per vertex: a flags byte of 0, the position, the bone index and a reference-count byte of 0,
    // 15 bytes in all.
    w.u8(0);
    w.f32(v.x);
    w.f32(v.y);
    w.f32(v.z);
    w.u8(static_cast<uint8_t>(v.bone));
    w.u8(0);
  }
  w.u16(static_cast<uint16_t>(m.triangles.size()));
  // Per triangle: flags, three vertex indices, one normal per corner, the three s and then the
  // three t coordinates, smoothing group 1 and a group-index byte of 0. Which group holds a
  // triangle is given only by the group lists that follow.
  for (const Ms3dTriangle& t : m.triangles) {
    w.u16(0);
    for (uint16_t v : t.v) w.u16(v);
    for (const auto& n : t.normals) w.floats(n, 3);
    w.floats(t.s, 3);
    w.floats(t.t, 3);
    w.u8(1);
    w.u8(0);
  }
  w.u16(static_cast<uint16_t>(m.groups.size()));
  // Per group: a flags byte, a 32-byte name, its triangle indices with their count, and one byte
  // of material index, where -1 is stored as 255.
  for (const Ms3dGroup& g : m.groups) {
    w.u8(0);
    w.field(g.name, 32);
    w.u16(static_cast<uint16_t>(g.triangles.size()));
    for (uint16_t t : g.triangles) w.u16(t);
    w.u8(static_cast<uint8_t>(g.material));
  }
  w.u16(static_cast<uint16_t>(m.materials.size()));
  // Four RGBA floats per colour, a mode byte of 0, the texture path and an empty alpha-map path.
  for (const Ms3dMaterial& mat : m.materials) {
    w.field(mat.name, 32);
    w.floats(mat.ambient, 4);
    w.floats(mat.diffuse, 4);
    w.floats(mat.specular, 4);
    w.floats(mat.emissive, 4);
    w.f32(mat.shininess);
    w.f32(mat.transparency);
    w.u8(0);
    w.field(mat.texture, 128);
    w.field("", 128);
  }
  // Animation header: frames per second, a current time of 0, then the frame count.
  w.f32(m.fps);
  w.f32(0);
  w.u32(static_cast<uint32_t>(m.totalFrames));
  w.u16(static_cast<uint16_t>(m.joints.size()));
  // Joints refer to their parent by name, not by index; the rotation and translation key counts
  // both come before either list of keys.
  for (const Ms3dJoint& j : m.joints) {
    w.u8(0);
    w.field(j.name, 32);
    w.field(j.parent, 32);
    w.floats(j.rotation, 3);
    w.floats(j.position, 3);
    w.u16(static_cast<uint16_t>(j.rotationKeys.size()));
    w.u16(static_cast<uint16_t>(j.translationKeys.size()));
    for (const Ms3dKey& k : j.rotationKeys) key(w, k);
    for (const Ms3dKey& k : j.translationKeys) key(w, k);
  }
  return w.out;
}

// Writes a six-byte header (the id, then a length of 0 as a placeholder), the chunk's own data,
// then each child's full bytes. The length is patched into bytes 2 to 5 afterwards because it
// counts the header, the data and all children; a chunk with 4 data bytes and no children gets 10.
// A non-negative `length` is written as given instead of the measured size.
bytes write_chunk(const Chunk& c) {
  writer w;
  w.u16(c.id);
  w.u32(0);
  w.out.insert(w.out.end(), c.data.begin(), c.data.end());
  for (const Chunk& child : c.children) {
    bytes b = write_chunk(child);
    w.out.insert(w.out.end(), b.begin(), b.end());
  }
  uint32_t length = c.length >= 0 ? static_cast<uint32_t>(c.length) : static_cast<uint32_t>(w.out.size());
  for (int i = 0; i < 4; ++i) w.out[2 + i] = (length >> (8 * i)) & 0xFF;
  return w.out;
}

namespace {

// The colour sub-chunk is packed into the data by hand: its id, a length of 9 (six header bytes
// plus three colour bytes), then red, green and blue.
Chunk colour_chunk(uint16_t id, const uint8_t rgb[3]) {
  Chunk c(id);
  writer w;
  w.u16(0x0011);  // 24-bit colour
  w.u32(9);
  for (int i = 0; i < 3; ++i) w.u8(rgb[i]);
  c.data = w.out;
  return c;
}

// Always writes the name, the ambient, diffuse and specular colours and the shininess;
// transparency and texture map appear only when asked for. Sub-chunks inside a property are packed
// by hand, so their lengths are counted here: a percentage is 6 + 2 = 8 bytes.
Chunk material_chunk(const TdsMaterial& m) {
  Chunk c(0xAFFF);
  writer name;
  name.text(m.name);
  c.add(Chunk(0xA000)).data = name.out;
  c.add(colour_chunk(0xA010, m.ambient));
  c.add(colour_chunk(0xA020, m.diffuse));
  c.add(colour_chunk(0xA030, m.specular));
  writer shine;
  shine.u16(0x0030);  // percentage sub-chunk
  shine.u32(8);
  shine.u16(m.shininess);
  c.add(Chunk(0xA040)).data = shine.out;
  // The transparency sub-chunk always carries 50 percent; the flag chooses only whether it is
  // present.
  if (m.transparencyChunk) {
    writer t;
    t.u16(0x0030);
    t.u32(8);
    t.u16(50);
    Chunk tc(0xA050);
    tc.data = t.out;
    c.add(tc);
  }
  // The map holds a strength of 100 percent and a file-name sub-chunk. That sub-chunk's length
  // counts the six header bytes, the name and its zero: 6 + 7 + 1 = 14 for "red.tga".
  if (!m.texture.empty()) {
    writer map;
    map.u16(0x0030);  // strength
    map.u32(8);
    map.u16(100);
    map.u16(0xA300);
    map.u32(static_cast<uint32_t>(6 + m.texture.size() + 1));
    map.text(m.texture);
    c.add(Chunk(0xA200)).data = map.out;
  }
  return c;
}

// A named object whose data is its zero-terminated name, holding one mesh: vertex list, optional
// texture coordinates and faces, with the material groups nested under the face list.
Chunk object_chunk(const TdsObject& o) {
  Chunk named(0x4000);
  writer name;
  name.text(o.name);
  named.data = name.out;
  Chunk& mesh = named.add(Chunk(0x4100));
  writer v;
  // Counts are entries, not floats: 24 floats make 8 vertices, and texture coordinates below take
  // two floats each.
  v.u16(static_cast<uint16_t>(o.vertices.size() / 3));
  v.floats(o.vertices.data(), static_cast<int>(o.vertices.size()));
  mesh.add(Chunk(0x4110)).data = v.out;
  if (!o.texcoords.empty()) {
    writer uv;
    uv.u16(static_cast<uint16_t>(o.texcoords.size() / 2));
    uv.floats(o.texcoords.data(), static_cast<int>(o.texcoords.size()));
    mesh.add(Chunk(0x4140)).data = uv.out;
  }
  writer f;
  f.u16(static_cast<uint16_t>(o.faces.size()));
  for (const TdsFace& face : o.faces) {
    f.u16(face.a);
    f.u16(face.b);
    f.u16(face.c);
    // Every face carries the same flags value, 7.
    f.u16(7);
  }
  Chunk& faces = mesh.add(Chunk(0x4120));
  faces.data = f.out;
  // Each group names its material by text and lists indices into this object's faces.
  for (const TdsGroup& g : o.groups) {
    writer gw;
    gw.text(g.material);
    gw.u16(static_cast<uint16_t>(g.faces.size()));
    for (uint16_t i : g.faces) gw.u16(i);
    faces.add(Chunk(0x4130)).data = gw.out;
  }
  return named;
}

}  // namespace

// Version 3 first, then the editor chunk: every material comes before the optional master scale
// and the objects.
Chunk tds_main_chunk(const TdsScene& s) {
  Chunk main(0x4D4D);
  writer version;
  version.u32(3);
  main.add(Chunk(0x0002)).data = version.out;
  Chunk& editor = main.add(Chunk(0x3D3D));
  for (const TdsMaterial& m : s.materials) editor.add(material_chunk(m));
  if (s.hasMasterScale) {
    writer scale;
    scale.f32(s.masterScale);
    editor.add(Chunk(0x0100)).data = scale.out;
  }
  for (const TdsObject& o : s.objects) editor.add(object_chunk(o));
  return main;
}

bytes write_3ds(const TdsScene& scene) { return write_chunk(tds_main_chunk(scene)); }

// ----- Fixtures

namespace {

// The 12 triangles of a box between lo and hi, appended to a model.
void add_box(Ms3dModel& m, const float lo[3], const float hi[3], int8_t bone, std::vector<uint16_t>& group) {
  // Vertex indices start at the model's current size, so boxes added one after another each keep
  // their own eight corners.
  uint16_t base = static_cast<uint16_t>(m.vertices.size());
  // Each bit of i picks one end of an axis: bit 0 for x, bit 1 for y, bit 2 for z. For example, i
  // = 5 (binary 101) is high x, low y, high z.
  for (int i = 0; i < 8; ++i) {
    Ms3dVertex v;
    v.x = (i & 1) ? hi[0] : lo[0];
    v.y = (i & 2) ? hi[1] : lo[1];
    v.z = (i & 4) ? hi[2] : lo[2];
    v.bone = bone;
    m.vertices.push_back(v);
  }
  // Two triangles per face, corners as bit patterns of the vertex index.
  static const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  static const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
  // Each quad is cut along its q0 to q2 diagonal. Every corner takes the face normal and a corner
  // of the unit texture square, so each face shows the whole texture.
  for (int f = 0; f < 6; ++f) {
    const int* q = quads[f];
    const int tris[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const int uvi[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int t = 0; t < 2; ++t) {
      Ms3dTriangle tri;
      for (int c = 0; c < 3; ++c) {
        tri.v[c] = static_cast<uint16_t>(base + tris[t][c]);
        std::memcpy(tri.normals[c], normals[f], sizeof normals[f]);
        tri.s[c] = uv[uvi[t][c]][0];
        tri.t[c] = uv[uvi[t][c]][1];
      }
      // The group records the index the triangle is about to take.
      group.push_back(static_cast<uint16_t>(m.triangles.size()));
      m.triangles.push_back(tri);
    }
  }
}

// A material whose name is also its texture file.
Ms3dMaterial textured(const std::string& name) {
  Ms3dMaterial m;
  m.name = name;
  m.texture = name;
  return m;
}

}  // namespace

// A cube with edges of length `size`, standing on y = 0 and centred on x and z, in one group using
// material 0.
Ms3dModel box_model(float size) {
  Ms3dModel m;
  const float lo[3] = {-size / 2, 0, -size / 2}, hi[3] = {size / 2, size, size / 2};
  Ms3dGroup g;
  g.name = "box";
  g.material = 0;
  add_box(m, lo, hi, -1, g.triangles);
  m.groups.push_back(g);
  m.materials.push_back(textured("box.tga"));
  return m;
}

// A closed cylinder along x: per segment, two tread triangles and one fan triangle on each side to
// the hub. That gives 4 × segments triangles on 2 × segments + 2 vertices.
Ms3dModel wheel_model(int segments, float radius, float width) {
  Ms3dModel m;
  Ms3dGroup g;
  g.name = "wheel";
  g.material = 0;
  const float pi = 3.14159265f;
  // Rim vertices: left ring then right ring; then the two hub centres.
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < segments; ++i) {
      float a = 2 * pi * i / segments;
      Ms3dVertex v;
      v.x = side ? width / 2 : -width / 2;
      v.y = radius * std::cos(a);
      v.z = radius * std::sin(a);
      m.vertices.push_back(v);
    }
  }
  // The hub centres come right after the two rings, at 2 × segments and 2 × segments + 1.
  uint16_t hub[2] = {static_cast<uint16_t>(2 * segments), static_cast<uint16_t>(2 * segments + 1)};
  m.vertices.push_back({-width / 2, 0, 0, -1});
  m.vertices.push_back({width / 2, 0, 0, -1});
  auto add = [&](uint16_t a, uint16_t b, uint16_t c, float nx, float ny, float nz) {
    Ms3dTriangle t;
    t.v[0] = a;
    t.v[1] = b;
    t.v[2] = c;
    for (auto& n : t.normals) {
      n[0] = nx;
      n[1] = ny;
      n[2] = nz;
    }
    for (int k = 0; k < 3; ++k) {
      // Texture coordinates are a projection onto the side: z and y are divided by the diameter
      // and shifted so that -radius..radius maps to 0..1. A vertex at z = radius gets s = 1, and
      // the hub gets 0.5.
      t.s[k] = m.vertices[t.v[k]].z / (2 * radius) + 0.5f;
      t.t[k] = m.vertices[t.v[k]].y / (2 * radius) + 0.5f;
    }
    g.triangles.push_back(static_cast<uint16_t>(m.triangles.size()));
    m.triangles.push_back(t);
  };
  for (int i = 0; i < segments; ++i) {
    uint16_t l0 = static_cast<uint16_t>(i), l1 = static_cast<uint16_t>((i + 1) % segments);
    uint16_t r0 = static_cast<uint16_t>(l0 + segments), r1 = static_cast<uint16_t>(l1 + segments);
    // Tread normals point out through the middle of the segment, half a step past vertex i.
    float a = 2 * pi * (i + 0.5f) / segments;
    add(l0, r0, r1, 0, std::cos(a), std::sin(a));
    add(l0, r1, l1, 0, std::cos(a), std::sin(a));
    // The two fans list their corners in opposite orders, matching their opposite normals.
    add(hub[0], l1, l0, -1, 0, 0);
    add(hub[1], r0, r1, 1, 0, 0);
  }
  m.groups.push_back(g);
  m.materials.push_back(textured("wheel.tga"));
  return m;
}

// Vertex bones 0 and 1 are positions in the joints list, root then arm, so that list's order
// matters.
Ms3dModel jointed_model() {
  Ms3dModel m;
  m.fps = 20;
  m.totalFrames = 40;
  const float lo0[3] = {-0.5f, 0, -0.5f}, hi0[3] = {0.5f, 1, 0.5f};
  const float lo1[3] = {-0.25f, 1, -0.25f}, hi1[3] = {0.25f, 2, 0.25f};
  Ms3dGroup body, arm;
  body.name = "body";
  body.material = 0;
  arm.name = "arm";
  arm.material = 0;
  add_box(m, lo0, hi0, 0, body.triangles);
  add_box(m, lo1, hi1, 1, arm.triangles);
  m.groups = {body, arm};
  m.materials.push_back(textured("robot.tga"));
  Ms3dJoint root, child;
  root.name = "root";
  child.name = "arm";
  child.parent = "ROOT";  // parents are found whatever the case
  child.position[1] = 1;
  const float quarter = 3.14159265f / 2;
  // One key per frame for each joint. f runs from 0 to 1 across the frames, so the arm turns a
  // quarter turn about y and rises by 1. Time is k / fps, so the last key falls at 39 / 20 = 1.95.
  for (int k = 0; k < m.totalFrames; ++k) {
    float f = static_cast<float>(k) / (m.totalFrames - 1);
    float time = k / m.fps;
    root.rotationKeys.push_back({time, 0, 0, 0});
    root.translationKeys.push_back({time, 0, 0, 0});
    child.rotationKeys.push_back({time, 0, quarter * f, 0});
    child.translationKeys.push_back({time, 0, f, 0});
  }
  m.joints = {root, child};
  return m;
}

// The post group uses material 0 and the sign group material 1, matching the order of the
// materials list.
Ms3dModel prop_model() {
  Ms3dModel m;
  Ms3dGroup post, sign;
  post.name = "post";
  post.material = 0;
  sign.name = "sign";
  sign.material = 1;
  const float lo0[3] = {-0.1f, 0, -0.1f}, hi0[3] = {0.1f, 2, 0.1f};
  const float lo1[3] = {-1, 2, -0.05f}, hi1[3] = {1, 3, 0.05f};
  add_box(m, lo0, hi0, -1, post.triangles);
  add_box(m, lo1, hi1, -1, sign.triangles);
  m.groups = {post, sign};
  m.materials = {textured("wood.tga"), textured("sign.tga")};
  m.totalFrames = 1;
  return m;
}

// The box with its one group pointing at material -1 and the materials list emptied.
Ms3dModel no_material_model() {
  Ms3dModel m = box_model(1);
  m.groups[0].material = -1;
  m.materials.clear();
  return m;
}

Ms3dModel grid_ms3d(int triangles) {
  Ms3dModel m;
  if (triangles > 65535) triangles = 65535;
  // Quads round up, and the layout is `side` columns by `rows` rows. For 5 triangles: 3 quads,
  // side 2, rows 2, a 3 × 3 vertex grid, and the last quad gets only its first triangle.
  int quads = (triangles + 1) / 2;
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(quads))));
  // Vertices are shared by the quads of one row pair; the count stays below 65536.
  int rows = (quads + side - 1) / side;
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= side; ++c) m.vertices.push_back({static_cast<float>(c), 0, static_cast<float>(r), -1});
  Ms3dGroup g;
  g.material = 0;
  for (int q = 0; q < quads; ++q) {
    int r = q / side, c = q % side;
    uint16_t a = static_cast<uint16_t>(r * (side + 1) + c), b = static_cast<uint16_t>(a + 1);
    uint16_t d = static_cast<uint16_t>(a + side + 1), e = static_cast<uint16_t>(d + 1);
    const uint16_t tris[2][3] = {{a, d, e}, {a, e, b}};
    for (int t = 0; t < 2 && static_cast<int>(m.triangles.size()) < triangles; ++t) {
      Ms3dTriangle tri;
      for (int k = 0; k < 3; ++k) {
        tri.v[k] = tris[t][k];
        // s and t are the vertex's place within the grid's extent, so the texture covers the grid
        // once.
        tri.s[k] = m.vertices[tri.v[k]].x / side;
        tri.t[k] = m.vertices[tri.v[k]].z / rows;
      }
      g.triangles.push_back(static_cast<uint16_t>(m.triangles.size()));
      m.triangles.push_back(tri);
    }
  }
  m.groups.push_back(g);
  m.materials.push_back(textured("grid.tga"));
  return m;
}

TdsScene two_material_scene() {
  TdsScene s;
  TdsMaterial red, blue;
  red.name = "red";
  red.texture = "red.tga";
  red.diffuse[0] = 255;
  red.diffuse[1] = red.diffuse[2] = 0;
  blue.name = "blue";
  blue.texture = "blue.tga";
  s.materials = {red, blue};
  TdsObject box;
  box.name = "box";
  // A box from -1 to 1 in x and y and from 0 to 2 in z; the bits pick corners as in add_box, and
  // texture coordinates come from the x and y bits only.
  for (int i = 0; i < 8; ++i) {
    box.vertices.insert(box.vertices.end(), {(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 2.0f : 0.0f});
    box.texcoords.insert(box.texcoords.end(), {(i & 1) ? 1.0f : 0.0f, (i & 2) ? 1.0f : 0.0f});
  }
  static const uint16_t faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                        {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  TdsGroup g;
  g.material = "RED";  // material names match whatever the case
  for (int i = 0; i < 12; ++i) {
    box.faces.push_back({faces[i][0], faces[i][1], faces[i][2]});
    g.faces.push_back(static_cast<uint16_t>(i));
  }
  box.groups.push_back(g);
  s.objects.push_back(box);
  return s;
}

// Splits the triangles into objects of at most per_object each, object n lying in the plane z = n;
// 10 triangles at 4 per object make grid0 and grid1 with 4 each and grid2 with 2. Each object has
// its own vertex grid, laid out as in grid_ms3d but in the xy plane, and one group holding all its
// faces.
TdsScene grid_3ds(int triangles, int per_object) {
  TdsScene s;
  TdsMaterial m;
  m.name = "grid";
  m.texture = "grid.tga";
  s.materials.push_back(m);
  for (int first = 0, n = 0; first < triangles; first += per_object, ++n) {
    int count = std::min(per_object, triangles - first);
    TdsObject o;
    o.name = "grid" + std::to_string(n);
    int quads = (count + 1) / 2;
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(quads))));
    int rows = (quads + side - 1) / side;
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= side; ++c) {
        o.vertices.insert(o.vertices.end(), {static_cast<float>(c), static_cast<float>(r), static_cast<float>(n)});
        o.texcoords.insert(o.texcoords.end(), {static_cast<float>(c) / side, static_cast<float>(r) / rows});
      }
    TdsGroup g;
    g.material = "grid";
    for (int q = 0; q < quads; ++q) {
      int r = q / side, c = q % side;
      uint16_t a = static_cast<uint16_t>(r * (side + 1) + c), b = static_cast<uint16_t>(a + 1);
      uint16_t d = static_cast<uint16_t>(a + side + 1), e = static_cast<uint16_t>(d + 1);
      // Both pushes check the count, so an odd count stops after a quad's first triangle.
      if (static_cast<int>(o.faces.size()) < count) o.faces.push_back({a, d, e});
      if (static_cast<int>(o.faces.size()) < count) o.faces.push_back({a, e, b});
    }
    for (size_t i = 0; i < o.faces.size(); ++i) g.faces.push_back(static_cast<uint16_t>(i));
    o.groups.push_back(g);
    s.objects.push_back(o);
  }
  return s;
}

// One object with one triangle per material, triangle k at x = k in its own group. Every
// plain_every-th material gets a file name of its own, and the rest cycle through `textures`
// shared names: with plain_every 3 and textures 2, k = 0..5 give t0, t1, none2, t1, t0, none5.
TdsScene many_material_scene(int count, int textures, int plain_every) {
  TdsScene s;
  TdsObject o;
  for (int k = 0; k < count; ++k) {
    TdsMaterial mat;
    mat.name = "mat" + std::to_string(k);
    mat.texture = k % plain_every == plain_every - 1 ? "none" + std::to_string(k) + ".tga"
                                                     : "t" + std::to_string(k % textures) + ".tga";
    s.materials.push_back(mat);
    const float x = static_cast<float>(k);
    o.vertices.insert(o.vertices.end(), {x, 0, 0, x + 1, 0, 0, x, 1, 0});
    const uint16_t v = static_cast<uint16_t>(3 * k);
    o.faces.push_back({v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2)});
    o.groups.push_back({mat.name, {static_cast<uint16_t>(k)}});
  }
  s.objects.push_back(o);
  return s;
}

// Fails when the file cannot be opened, when fewer bytes are written than asked, or when closing
// fails, which can report a failed flush. Empty data makes an empty file.
bool write_file(const std::string& path, const bytes& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace modelgen
