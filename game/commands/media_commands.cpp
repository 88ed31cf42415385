#include "game/commands/media_commands.h"

#include <cstdio>
#include <cstring>

#include "common/path_map.h"
#include "core/sound/core_sheet.h"
#include "core/world/obj_codes.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_world.h"
#include "game/settings/settings.h"
#include "game/shared/console_log.h"
#include "game/shared/core_binding.h"
#include "game/world/world_list.h"
#include "modellib/modellib.h"

void cmd_music(con_args a) {
  world_kill_type(OBJ_SND_LOOP);
  if (setting(SET_SND_MUSIC) == 1) {
    char path[sizeof a.tokens[1] + 16];
    snprintf(path, sizeof path, "music\\%s.wav", a.tokens[1]);
    if (strlen(path) >= 255) {  // the game's path fields hold 254 characters
      con_printf("^3Warning! music couldn't be created!");
      return;
    }
    // Music that cannot be read (a FIFO, a folder or a link to nothing at the
    // name, a name found neither on disk nor in a pack, a file that is no
    // sound) leaves the sound sheet's silent stand-in in its place: that is
    // told with its cause, and nothing says the music loaded.
    const char* refusal = game_file_refusal(path);
    if (!refusal && corep.core_existsfile && corep.core_existsfile(path) != 1) refusal = file_open_refusal(path);
    const new_sndloop_proc new_sndloop = corep.new_sndloop;
    obj_world* music = new_sndloop ? obj_build_or([&] { return new_sndloop(path); }, [] { return nullptr; }) : nullptr;
    if (!music) {
      con_printf("^3Warning! music couldn't be created!");
    } else {
      world_append(music);
      if (!snd_sheet_stands_in(path))
        con_printf("Music loaded: music\\%s.wav", a.tokens[1]);
      else if (refusal)
        con_printf("^3Warning! Music not loaded: %s: %s.", path, refusal);
      else
        con_printf("^3Warning! Music not loaded: %s.", path);
    }
  }
  // The new music starts at once: "Music loaded" means it plays.
  world_command_type(OBJ_SND_LOOP, CMD_PLAY);
}

void cmd_model_info(con_args a) {
  if (a.argc != 1) {
    con_printf("Use: model_info <model_file>");
    return;
  }
  const core_modellib_get_proc get = corep.core_modellib_get;
  Model* m = get ? get(a.tokens[1]) : nullptr;
  if (!m) {
    con_printf("The model %s not exists", a.tokens[1]);
    return;
  }
  con_printf("MODEL INFO");
  con_printf("------------------");
  con_printf("Model file: %s", a.tokens[1]);
  con_printf("Model typeID: %i", m->typeID());
  con_printf("numMeshes = %i", m->numMeshes);
  con_printf("numMaterials = %i", m->numMaterials);
  con_printf("numTriangles = %i", m->numTriangles);
  con_printf("numVertices = %i", m->numVertices);
  con_printf("min = %g; %g; %g", m->min.x, m->min.y, m->min.z);
  con_printf("max = %g; %g; %g", m->max.x, m->max.y, m->max.z);
  con_printf("center = %g; %g; %g", m->center.x, m->center.y, m->center.z);
  con_printf("bound_radius = %g", m->bound_radius);
  con_printf("bound_cradius = %g", m->bound_cradius);
  con_printf(m->transparency ? "transparency is exists." : "transparency is not exists.");
}
