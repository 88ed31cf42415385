#include "core/world/obj_world.h"

#include "core/world/obj_colmodel.h"

namespace {
// Head of the list of every obj_world alive, and of every weak link that is
// set (one thread, nothing locked).
obj_world* live_objects = nullptr;
obj_weak_link* set_links = nullptr;
}  // namespace

obj_weak_link& obj_weak_link::operator=(obj_world* target) {
  if (target_) {  // off the list of set links
    if (prev_)
      prev_->next_ = next_;
    else
      set_links = next_;
    if (next_) next_->prev_ = prev_;
    prev_ = next_ = nullptr;
  }
  target_ = target;
  if (target_) {
    next_ = set_links;
    if (set_links) set_links->prev_ = this;
    set_links = this;
  }
  return *this;
}

obj_base::obj_base(Vector3 position_) : position(position_), direction(0.0f, 0.0f, 0.0f) {}

obj_world::obj_world(Vector3 position_) : obj_base(position_) {
  live_next_ = live_objects;
  if (live_objects) live_objects->live_prev_ = this;
  live_objects = this;
}

obj_world::~obj_world() {
  if (live_prev_)
    live_prev_->live_next_ = live_next_;
  else
    live_objects = live_next_;
  if (live_next_) live_next_->live_prev_ = live_prev_;

  for (obj_world* o = live_objects; o; o = o->live_next_) {
    if (o->owner == this) o->owner = nullptr;
    if (o->attached == this) o->attached = nullptr;
  }
  for (obj_weak_link* l = set_links; l;) {
    obj_weak_link* following = l->next_;
    if (l->target_ == this) *l = nullptr;
    l = following;
  }
  obj_colmodel_destroy(colModel);
}

obj_world* obj_world::live_at(intptr_t address) {
  for (obj_world* o = live_objects; o; o = o->live_next_)
    if (reinterpret_cast<intptr_t>(o) == address) return o;
  return nullptr;
}

obj_world* obj_world::append(obj_world* obj) {
  obj_world* tail = this;
  while (tail->next) tail = tail->next;
  tail->next = obj;
  return tail;
}
