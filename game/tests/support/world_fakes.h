/*
 * A fake world object records each collision and command in the shared `calls` list and answers
 * the team, finished, hit and fallen attributes, while factory functions build fakes and note
 * their arguments in `last`. `install` resets the shared state, clears `corep`, points ten of its
 * factory slots at these functions and makes a fresh root with world_create_root. `uninstall`
 * unloads the world, deletes the root and clears the slots again. `add` appends a fake to the
 * world list, and `count` walks the list from world_root.
 */
#pragma once
// A world object that records what it is asked, and factories that make it.
#include <string>
#include <vector>

#include "core/world/obj_kit.h"
#include "core/world/obj_world.h"
#include "game/shared/core_binding.h"
#include "game/world/world_list.h"

namespace world_fakes {

inline std::vector<std::string> calls;
// Raised by each fake's destructor and set back to 0 by install.
inline int deleted = 0;

struct fake : obj_world {
  int type;
  int team = 0;
  int finished = 0, hit = 0, fallen = 0;
  float yaw = 0;
  void* camera = nullptr;
  std::string name;

  explicit fake(int t, Vector3 at = Vector3(0, 0, 0), std::string n = "") : obj_world(at), type(t), name(std::move(n)) {}
  ~fake() override { deleted++; }
  int getType() override { return type; }
  // Only sets the state; the object is not freed here.
  void kill() override { state = OBJ_DEAD; }
  void collide(obj_world* other) override {
    // A self-collision is named apart, so a test can see whether a pass ever pairs an object with
    // itself.
    calls.push_back(name + (other == this ? " collides with itself" : " collides"));
  }
  void command(int code) override { calls.push_back(name + " command " + std::to_string(code)); }
  // Any other attribute answers 0.
  int getInt(int id) override {
    if (id == ATTR_TEAM) return team;
    if (id == ATTR_FINISHED) return finished;
    if (id == ATTR_HIT) return hit;
    if (id == ATTR_FALLEN) return fallen;
    return 0;
  }
  void setFloat(int id, float v) override {
    if (id == ATTR_YAW) yaw = v;
  }
  void setView(void* c) override { camera = c; }
};

// Arguments of the last factory call.
struct factory_call {
  std::string kind, model;
  float a = 0, b = 0;
  int order = 0, finish = 0;
  obj_world* start = nullptr;
  Vector3 at;
};
// Each factory overwrites it whole before made sets `kind`. new_water and new_skybox2 don't
// overwrite it, so they keep the previous call's arguments and change only `kind`.
inline factory_call last;
// Not cleared after a throw, so every later factory call throws until install resets it.
inline bool throw_next = false;

inline obj_world* made(const char* kind, int type) {
  if (throw_next) throw obj_load_error("no data file");
  last.kind = kind;
  return new fake(type, last.at, kind);
}
inline obj_world* new_root() { return new fake(OBJ_ROOT, Vector3(0, 0, 0), "root"); }
inline obj_world* new_mark(const char* m, float mass, float yaw, Vector3 at) {
  last = {"", m, mass, yaw, 0, 0, nullptr, at};
  return made("kdx_mark", OBJ_KDX_MARK);
}
inline obj_world* new_raceorder(int order, int finish, Vector3 at) {
  last = {"", "", 0, 0, order, finish, nullptr, at};
  return made("kdx_raceorder", OBJ_KDX_RACEORDER);
}
inline obj_world* new_car(const char* car, obj_world* start, float yaw, Vector3 at) {
  last = {"", car, yaw, 0, 0, 0, start, at};
  return made("kdx_car", OBJ_KDX_CAR);
}
inline obj_world* new_plane(const char* m, float yaw, Vector3 at) {
  last = {"", m, yaw, 0, 0, 0, nullptr, at};
  return made("plane", OBJ_PLANE);
}
inline obj_world* new_decor(const char* m, float yaw, Vector3 at) {
  // A model named "missing..." has no file.
  if (std::string(m).find("missing") != std::string::npos) throw obj_load_error("no model file");
  last = {"", m, yaw, 0, 0, 0, nullptr, at};
  return made("decor", OBJ_DECOR);
}
inline obj_world* new_heightmap(const char* m, Vector3 at) {
  last = {"", m, 0, 0, 0, 0, nullptr, at};
  return made("heightmap", OBJ_HEIGHTMAP);
}
inline obj_world* new_water(const char*) { return made("water", OBJ_WATER); }
inline obj_world* new_skybox2(const char*) { return made("skybox2", OBJ_SKYBOX2); }

// Points the game's factory slots at the fakes and makes a fresh root.
inline void install() {
  calls.clear();
  deleted = 0;
  throw_next = false;
  last = {};
  // Cleared first, so any slot not set below stays empty.
  corep = {};
#define F(slot, f) corep.slot = &f
  F(new_root, new_root);
  F(new_kdx_mark, new_mark);
  F(new_kdx_raceorder, new_raceorder);
  F(new_kdx_car, new_car);
  F(new_plane, new_plane);
  F(new_decor, new_decor);
  // Statics share the decor factory, so they record kind "decor" and type OBJ_DECOR.
  F(new_static, new_decor);
  F(new_heightmap, new_heightmap);
  F(new_water, new_water);
  F(new_skybox2, new_skybox2);
#undef F
  world_root = nullptr;
  world_create_root();
}

inline void uninstall() {
  // The world is unloaded before the root is deleted.
  world_unload();
  delete world_root;
  world_root = nullptr;
  corep = {};
}

inline fake* add(int type, std::string name, Vector3 at = Vector3(0, 0, 0)) {
  auto* f = new fake(type, at, std::move(name));
  world_append(f);
  return f;
}

inline int count() {
  int n = 0;
  for (obj_world* o = world_root; o; o = o->next) n++;
  return n;
}

}  // namespace world_fakes
