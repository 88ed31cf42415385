#include "core/world/obj_world.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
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

// Under the address sanitizer each object is made on its own, so that it
// still sees every use after a delete and every leak.
#if defined(__SANITIZE_ADDRESS__)
#define MOX_OBJECTS_POOLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOX_OBJECTS_POOLED 0
#endif
#endif
#ifndef MOX_OBJECTS_POOLED
#define MOX_OBJECTS_POOLED 1
#endif
constexpr bool kPooled = MOX_OBJECTS_POOLED;

// Every frame walks the whole world list several times. Made one by one
// among the collision models, buffers and models each brings, the objects
// would lie a page or more apart and each step down the list would wait on
// memory; made from blocks of their own, size class by size class, a race's
// objects share pages and lines. Each object is led by its size class; freed
// slots are made again, and blocks are kept for the program's life.
class object_pool {
 public:
  void* take(std::size_t size) {
    const std::size_t cls = (size + kHeader + kGrain - 1) / kGrain;
    char* slot = nullptr;
    if (cls >= kClasses) {
      slot = static_cast<char*>(std::malloc(cls * kGrain));
    } else {
      std::lock_guard<std::mutex> hold(lock_);
      if (!free_[cls]) refill(cls);
      slot = free_[cls];
      if (slot) free_[cls] = *reinterpret_cast<char**>(slot);
    }
    if (!slot) return nullptr;
    *reinterpret_cast<std::size_t*>(slot) = cls;
    return slot + kHeader;
  }
  void give(void* object) {
    if (!object) return;
    char* slot = static_cast<char*>(object) - kHeader;
    const std::size_t cls = *reinterpret_cast<std::size_t*>(slot);
    if (cls >= kClasses) return std::free(slot);
    std::lock_guard<std::mutex> hold(lock_);
    *reinterpret_cast<char**>(slot) = free_[cls];
    free_[cls] = slot;
  }

 private:
  static constexpr std::size_t kHeader = 16;  // keeps the object on a 16-byte boundary
  static constexpr std::size_t kGrain = 64;
  static constexpr std::size_t kClasses = 64;  // objects up to 4 KB
  static constexpr std::size_t kBlock = 64 * 1024;

  void refill(std::size_t cls) {
    const std::size_t bytes = cls * kGrain, count = std::max<std::size_t>(1, kBlock / bytes);
    char* block = static_cast<char*>(std::malloc(bytes * count));
    if (!block) return;
    for (std::size_t i = count; i-- > 0;) {
      *reinterpret_cast<char**>(block + i * bytes) = free_[cls];
      free_[cls] = block + i * bytes;
    }
  }
  std::mutex lock_;
  char* free_[kClasses] = {};
};

object_pool& pool() {
  static auto* p = new object_pool;
  return *p;
}
}  // namespace

void* obj_world::operator new(std::size_t size) {
  if (void* object = operator new(size, std::nothrow)) return object;
  throw std::bad_alloc();
}

void* obj_world::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return kPooled ? pool().take(size) : ::operator new(size, std::nothrow);
}

void obj_world::operator delete(void* object) noexcept {
  if (kPooled)
    pool().give(object);
  else
    ::operator delete(object);
}

void obj_world::operator delete(void* object, const std::nothrow_t&) noexcept { operator delete(object); }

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
