#include "core/world/obj_world.h"

#include <unordered_set>

#include "core/world/obj_colmodel.h"

namespace {
// The address of every obj_world alive, for live_at, kept with its bits
// turned over: the leak checker still finds an object nobody deletes.
std::unordered_set<uintptr_t>& live_addresses() {
  static auto* set = new std::unordered_set<uintptr_t>;
  return *set;
}
uintptr_t hidden(const obj_world* o) { return ~reinterpret_cast<uintptr_t>(o); }
}  // namespace

void world_link_base::set(obj_world* target) {
  if (target == target_) return;
  if (target_) {
    if (prev_)
      prev_->next_ = next_;
    else
      target_->links_ = next_;
    if (next_) next_->prev_ = prev_;
  }
  target_ = target;
  prev_ = nullptr;
  next_ = nullptr;
  if (target) {
    next_ = target->links_;
    if (next_) next_->prev_ = this;
    target->links_ = this;
  }
}

obj_base::obj_base(Vector3 position_) : position(position_), direction(0.0f, 0.0f, 0.0f) {}

obj_world::obj_world(Vector3 position_) : obj_base(position_) { live_addresses().insert(hidden(this)); }

obj_world::~obj_world() {
  for (world_link_base* l = links_; l;) {
    world_link_base* following = l->next_;
    l->target_ = nullptr;
    l->prev_ = l->next_ = nullptr;
    l = following;
  }
  links_ = nullptr;
  live_addresses().erase(hidden(this));
  obj_colmodel_destroy(colModel);
}

obj_world* obj_world::live_at(intptr_t address) {
  auto* o = reinterpret_cast<obj_world*>(address);
  return live_addresses().count(hidden(o)) ? o : nullptr;
}

obj_world* obj_world::append(obj_world* obj) {
  obj_world* tail = this;
  while (tail->next) tail = tail->next;
  tail->next = obj;
  return tail;
}
