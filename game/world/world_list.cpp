#include "game/world/world_list.h"

#include <new>
#include <type_traits>
#include <vector>

#include "core/world/obj_world.h"
#include "game/shared/console_log.h"
#include "game/shared/core_binding.h"
#include "game/shared/game_state.h"
#include "game/shared/messages.h"

obj_world* world_root = nullptr;

namespace {

const char* type_name(obj_world* obj) {
  if (!obj) return "<unknown>";
  return corep.core_getobjname ? corep.core_getobjname(obj->getType()) : "<unknown>";
}

// A kill that bursts into fragments makes objects, which takes memory.
void kill_guarded(obj_world* obj) {
  try {
    obj->kill();
  } catch (const std::bad_alloc&) {
    con_printf("^3Warning! Object %s couldn't be destroyed.", type_name(obj));
  }
}

// Where the game last appended, and under which root: the next append walks
// on from there, over only what was linked behind it since (objects that
// make objects link them behind themselves), instead of down the whole list.
// Only the game unlinks objects, and it deletes each one it unlinks, which
// clears the links that name it.
world_link<obj_world> last_appended;
world_link<obj_world> appended_under;

bool in_list(obj_world* obj) {
  for (obj_world* o = world_root; o; o = o->next)
    if (o == obj) return true;
  return false;
}

}  // namespace

void world_create_root() {
  if (world_root) return;
  world_root = corep.new_root ? corep.new_root() : nullptr;  // only memory can fail it
  if (!world_root) {
    game_msgbox("FATAL ERROR!\n\nnew_root() is failed!");
    game_quit();
  }
}

void world_append(obj_world* obj) {
  if (!obj || !world_root) return;
  const bool known = last_appended && appended_under.get() == world_root;
  (known ? last_appended.get() : world_root)->append(obj);
  last_appended = obj;
  appended_under = world_root;
}

obj_world* world_find_type(int type, obj_world* start, int team) {
  for (obj_world* o = start; o; o = o->next)
    if (o->getType() == type && o->getInt(ATTR_TEAM) == team) return o;
  return nullptr;
}

void world_draw_all() {
  for (obj_world* o = world_root; o; o = o->next) o->draw();
}

void world_update_all() {
  for (obj_world* o = world_root; o; o = o->next) o->update();
}

void world_kill_type(int type) {
  // A kill may take other objects with it, so the objects of the type are
  // listed first and each is looked for again before it is killed.
  std::vector<obj_world*> targets;
  for (obj_world* o = world_root; o; o = o->next)
    if (o->getType() == type) targets.push_back(o);
  for (obj_world* target : targets) {
    if (!in_list(target)) continue;
    kill_guarded(target);
    world_remove_dead();
  }
}

void world_remove_dead() {
  for (obj_world* cursor = world_root; cursor && cursor->next;) {
    obj_world* o = cursor->next;
    if (o->state != OBJ_DEAD) {
      cursor = o;
      continue;
    }
    cursor->next = o->next;
    delete o;
  }
}

void world_command_type(int type, int code) {
  for (obj_world* o = world_root; o; o = o->next)
    if (o->getType() == type) o->command(code);
}

void world_command_all(int code) {
  for (obj_world* o = world_root; o; o = o->next) o->command(code);
}

// A delete cannot fail: destructors only release and never throw, and one
// that did would end the program inside the delete (destructors are
// noexcept), before any handler here could report it. So neither
// world_remove_dead nor unloading has a "couldn't be removed" case: the
// compiler holds every object class to this below, and unloading never leaves
// objects behind; the root stays.
static_assert(std::is_nothrow_destructible_v<obj_world>,
              "world objects are deleted without a guard: their destructors must not throw");

namespace {

void delete_behind(obj_world* root) {
  for (obj_world* o = root->next; o; o = o->next) kill_guarded(o);
  while (obj_world* o = root->next) {
    root->next = o->next;
    delete o;
  }
}

}  // namespace

void world_unload() {
  if (world_root) delete_behind(world_root);
}

void world_delete(obj_world* root) {
  if (!root) return;
  delete_behind(root);
  delete root;
}
