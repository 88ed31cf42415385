#pragma once
// A reference from one racing object to another world object that is cleared
// when the object it names goes away, so no object is left pointing at freed
// memory (a car's checkpoints, a driver's car and target). The racing classes
// call world_link_forget from their destructors; the world-list link `owner`
// is cleared by obj_world itself.
#include "core/world/obj_world.h"

class world_link_base {
 public:
  world_link_base(const world_link_base&) = delete;
  world_link_base& operator=(const world_link_base&) = delete;

 protected:
  world_link_base();
  ~world_link_base();
  obj_world* target_ = nullptr;

 private:
  friend void world_link_forget(obj_world* gone);
  world_link_base* prev_ = nullptr;
  world_link_base* next_ = nullptr;
};

// Clears every link that names `gone`.
void world_link_forget(obj_world* gone);

template <class T>
class world_link : public world_link_base {
 public:
  world_link() = default;
  world_link& operator=(T* object) {
    target_ = object;
    return *this;
  }
  T* get() const { return static_cast<T*>(target_); }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
};
