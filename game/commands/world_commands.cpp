#include "game/commands/world_commands.h"

#include <cstdlib>

#include "core/world/obj_kit.h"
#include "core/world/obj_world.h"
#include "game/shared/console_log.h"
#include "game/shared/core_binding.h"
#include "game/world/spawner.h"
#include "game/world/world_list.h"

namespace {

// Makes one object through a factory; an object that cannot be built leaves
// a warning and no object.
template <typename Make>
obj_world* make_guarded(const char* what, Make make) {
  return obj_build_or(make, [&] {
    con_printf("^3Warning! %s couldn't be created!", what);
    return nullptr;
  });
}

}  // namespace

void cmd_addobj(con_args a) {
  // The console has split the line into words: the spawner takes them as
  // they are, the kind and the seven words after it.
  spawn_words line;
  line.kind = a.tokens[1];
  for (int i = 2; i <= a.argc && i <= 8; i++) line.word[line.count++] = a.tokens[i];
  obj_world* obj = world_spawn(line);
  if (obj) {
    world_append(obj);
    return;
  }
  world_addobj_usage();
}

void cmd_heightmap(con_args a) {
  if (a.argc != 1 && a.argc != 4) {
    con_printf("Use: heightmap <name>");
    return;
  }
  const char* name = a.tokens[1];
  world_kill_type(OBJ_HEIGHTMAP);
  world_kill_type(OBJ_WATER);
  const new_water_proc new_water = corep.new_water;
  const new_heightmap_proc new_heightmap = corep.new_heightmap;
  if (new_water) world_append(make_guarded("water", [&] { return new_water(name); }));
  Vector3 at(0, 0, 0);
  if (a.argc == 4)
    at = Vector3(static_cast<float>(atof(a.tokens[2])), static_cast<float>(atof(a.tokens[3])),
                 static_cast<float>(atof(a.tokens[4])));
  if (new_heightmap) world_append(make_guarded("heightmap", [&] { return new_heightmap(name, at); }));
  con_printf("New heightmap loaded: %s", name);
}

void cmd_skybox(con_args a) {
  if (a.argc != 1) {
    con_printf("Use: skybox <name>");
    return;
  }
  world_kill_type(OBJ_SKYBOX2);
  const new_skybox2_proc new_skybox2 = corep.new_skybox2;
  if (new_skybox2) world_append(make_guarded("skybox2", [&] { return new_skybox2(a.tokens[1]); }));
  con_printf("New skybox loaded: %s", a.tokens[1]);
}
