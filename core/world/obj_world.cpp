#include "core/world/obj_world.h"

#include "core/world/obj_colmodel.h"

namespace {
// Head of the list of every obj_world alive (one thread, nothing locked).
obj_world* live_objects = nullptr;
}  // namespace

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
  obj_colmodel_destroy(colModel);
}

obj_world* obj_world::append(obj_world* obj) {
  obj_world* tail = this;
  while (tail->next) tail = tail->next;
  tail->next = obj;
  return tail;
}
