/*
 * Maps object type ids to their OBJ_* names and back through one table in which a name's position
 * is its id.
 */
#include "core/world/world_names.h"

#include "common/text_utils.h"
#include "core/world/obj_codes.h"

namespace {

// Entry i names type id i, so the order here has to match the ids.
const char* const kObjNames[OBJ_TYPE_COUNT] = {
    "OBJ_UNKNOWN",      "OBJ_ROOT",        "OBJ_MAP_MS3D",     "OBJ_NPC",
    "OBJ_ROCKET",       "OBJ_VEHICLE",     "OBJ_SND_NOLOOP",   "OBJ_SND_LOOP",
    "OBJ_SND_NOLOOP3D", "OBJ_SND_LOOP3D",  "OBJ_NETWORKPLAYER", "OBJ_HEIGHTMAP",
    "OBJ_SKYBOX",       "OBJ_WPN_WORLD",   "OBJ_WPN_VIEW",     "OBJ_BULLET",
    "OBJ_BRICK",        "OBJ_FRAGMENT",    "OBJ_KILLINGSPHERE", "OBJ_TIMEDBOMB",
    "OBJ_HEADQUARTER",  "OBJ_GATE",        "OBJ_PLANE",        "OBJ_HOUSE",
    "OBJ_STATUE",       "OBJ_WATER",       "OBJ_RPG_UNIT",     "OBJ_RPG_BUILDING",
    "OBJ_ARROW",        "OBJ_DECOR",       "OBJ_SKYBOX2",      "OBJ_STATIC",
    "OBJ_SHIP",         "OBJ_ROCKET2",     "OBJ_KDX_MARK",     "OBJ_KDX_CAR",
    "OBJ_KDX_RACEORDER", "OBJ_KDX_AI",
};

}  // namespace

const char* core_getobjname(int id) {
  // Id 0 and every id outside the table get the same name.
  if (id < 1 || id >= OBJ_TYPE_COUNT) return kObjNames[OBJ_UNKNOWN];
  return kObjNames[id];
}

int core_getobjid(const char* name) {
  if (!name) return OBJ_UNKNOWN;
  // The scan starts at id 0, so "obj_unknown" in any case returns 0, just as a name that matches
  // nothing does.
  for (int id = 0; id < OBJ_TYPE_COUNT; ++id)
    if (str_equal_nocase(name, kObjNames[id])) return id;
  return OBJ_UNKNOWN;
}
