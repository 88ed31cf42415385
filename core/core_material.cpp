#include "core/core_material.h"

#include <cstdio>
#include <cstring>

#include "common/path_map.h"
#include "common/text_utils.h"
#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/core_packs.h"
#include "engine/mox23.h"

namespace {

constexpr size_t kPathSize = 255;
// How many holders (models, terrains, skies, water) each slot's material
// has; the last one to give it back frees the slot for another material.
int material_holders[MOX23_SHADER_SLOTS] = {};
// A shader slot's name field holds 63 characters and its terminator.
constexpr size_t kSlotNameSize = 64;

// 1 when the game file is on disk or in a pack.
int material_file_exists(const char* path) {
  if (core_qbx.existsfile) return core_qbx.existsfile(path, core_pack_list);
  return file_exists(path);
}

// Tells, in one line, that `path` cannot be read and `stand_in` takes its
// place, naming the cause. A name with nothing at it, where a stand-in is the
// usual thing (a material without a normal map or programs of its own), is
// passed over in silence; a stand-in that cannot be read itself is told too.
void report_stand_in(const char* path, const char* stand_in, bool missing_is_usual) {
  const char* why = file_open_refusal(path);
  if (!why) why = "it cannot be read";
  if (!missing_is_usual || std::strcmp(why, "no such file") != 0)
    core_output("^3Warning! %s cannot be read: %s; %s stands in.", path, why, stand_in);
  if (material_file_exists(stand_in) != 1) {
    const char* stand_in_why = file_open_refusal(stand_in);
    core_output("^1ERROR! %s cannot be read either: %s.", stand_in, stand_in_why ? stand_in_why : "it cannot be read");
  }
}

// "<folder>\<name>", or "<folder>\notex.tga" when that file is nowhere.
void texture_path(const char* folder, const char* name, char* out, bool missing_is_usual) {
  std::snprintf(out, kPathSize, "%s\\%s", folder, name);
  if (material_file_exists(out) == 1) return;
  char stand_in[kPathSize];
  std::snprintf(stand_in, kPathSize, "%s\\notex.tga", folder);
  report_stand_in(out, stand_in, missing_is_usual);
  std::snprintf(out, kPathSize, "%s", stand_in);
}

// "shaders\<name>" with the three-letter extension replaced by `ext`
// ("car.tga" -> "shaders\car.fs"); a name too short to have one gets ".<ext>".
void program_path(const char* name, const char* ext, char* out) {
  size_t n = std::strlen(name);
  if (n >= 3)
    std::snprintf(out, kPathSize, "shaders\\%.*s%s", static_cast<int>(n - 3), name, ext);
  else
    std::snprintf(out, kPathSize, "shaders\\%s.%s", name, ext);
}

// Set when the engine reads program files by game path itself.
bool engine_reads_game_files = false;
engine_begin_shader_load_proc engine_begin_load = nullptr;

void load_program(mox23_texture* texture, int id, const char* path, const char* fallback, int kind) {
  const bool own = material_file_exists(path) == 1;
  if (!own) report_stand_in(path, fallback, true);
  const char* chosen = own ? path : fallback;
  // The engine that reads game paths gets the program's own path (a program
  // in a pack is not unpacked into the scratch file for it).
  const char* given = chosen;
  if (engine_reads_game_files)
    core_note_file(chosen);
  else
    given = core_resolve_file(chosen, core_pack_list);
  mat_report_shader(id, given, texture->load_shader_program(id, given, kind), kind);
}

// 1 when the engine loaded the image.
int load_texture_layer(mox23_texture* texture, int id, const char* path, int layer) {
  char letter = extension_letter(path);
  return texture->load_shader_texture(id, core_resolve_file(path, core_pack_list), layer, letter);
}

// The shader interface's error, a line of the log for each of its lines (a
// failed compile brings the compiler's listing).
void report_shader_error() {
  const char* error = core_engine->shader->get_error();
  for (const char* line = error; line;) {
    const char* end = std::strchr(line, '\n');
    core_output("^3%.*s", static_cast<int>(end ? end - line : std::strlen(line)), line);
    line = end ? end + 1 : nullptr;
  }
}

}  // namespace

unsigned char* core_read_game_file(const char* path, uint64_t most, int* size, file_read_status* status) {
  return qbx_read_sized(path, core_pack_list, most, most, size, status);
}

void core_bind_engine_shaders(engine_set_game_file_reader_proc set_reader, engine_begin_shader_load_proc begin) {
  if (set_reader) set_reader(core_read_game_file);
  engine_reads_game_files = set_reader != nullptr;
  engine_begin_load = begin;
}

void core_begin_shader_load() {
  if (engine_begin_load) engine_begin_load();
}

int core_load_material(char* name) {
  char* working = core_server_mode == 1 ? core_server_texture : name;
  if (core_texture_format == 0) set_extension(working, "tga");
  if (core_texture_format == 1) set_extension(working, "dds");
  if (!core_engine || !core_engine->texture) return -1;
  mox23_texture* texture = core_engine->texture;

  // Slots are found by the name as their field keeps it, so a long name
  // finds its slot again instead of taking a new one each time. Its files are
  // looked for (in every pack) only for a new slot.
  char slot_name[kSlotNameSize];
  str_copy_pad(working, slot_name, kSlotNameSize);
  int id = texture->find_shader(slot_name);
  if (id >= 0) {
    if (id < MOX23_SHADER_SLOTS) ++material_holders[id];
    return id;
  }

  id = texture->find_free_shader();
  int loaded = 0;
  if (id >= 0) {
    char texture_file[kPathSize], normal_file[kPathSize], fragment_file[kPathSize], vertex_file[kPathSize];
    texture_path("textures", working, texture_file, false);
    texture_path("normals", working, normal_file, true);
    program_path(working, "fs", fragment_file);
    program_path(working, "vs", vertex_file);
    texture->alloc_shader(id, slot_name);
    if (id < MOX23_SHADER_SLOTS) material_holders[id] = 1;
    loaded = load_texture_layer(texture, id, texture_file, 0);
    load_texture_layer(texture, id, normal_file, 1);
    load_program(texture, id, fragment_file, "shaders\\default.fs", 0);
    load_program(texture, id, vertex_file, "shaders\\default.vs", 1);
    mat_report_shader(id, "", texture->bind_shader_params(id), 0);
  }
  // The material keeps its slot when its image could not be read, but the
  // log never says that a texture loaded that did not.
  mat_report_texture(loaded ? id : -1, working);
  return id < 0 ? -1 : id;
}

void core_release_material(int id) {
  if (id < 0 || id >= MOX23_SHADER_SLOTS || material_holders[id] <= 0) return;
  if (--material_holders[id] == 0 && core_engine && core_engine->texture) core_engine->texture->free_shader(id);
}

void mat_report_shader(int id, const char* path, int result, int kind) {
  if (result >= 0 || result < -4 || !core_engine) return;
  const char* kind_name = kind == 1 ? "vertex" : "fragment";
  const char* material = core_engine->texture->get_shader_name(id);
  switch (result) {
    case -4:
      core_output("^1CG ERROR: %s shader cannot loaded from %s under %s", kind_name, path, material);
      break;
    case -3:
      core_output("^1CG ERROR: %s shader cannot compiled under %s", kind_name, material);
      report_shader_error();
      break;
    case -2:
      core_output("^1CG ERROR: cannot linked %s", material);
      report_shader_error();
      break;
    case -1:
      core_output("^3CG WARNING: %s shader already loaded under %s", kind_name, material);
      break;
  }
}

void mat_report_texture(int id, const char* name) {
  if (id >= 0)
    core_output("^6Texture '%s' loaded.", name);
  else
    core_output("^6Texture '%s' ^1NOT^6 loaded.", name);
}
