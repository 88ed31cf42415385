#pragma once
// The two bases of every world object. The game keeps all objects in one list
// (linked through `next`) and drives them only through the twenty virtual
// operations below, declared in slot order: obj_base has slots 0 to 11,
// obj_world slots 12 to 19. Each slot has the default body every class takes
// where it has nothing of its own; only getType must be answered.
#include <cstdint>
#include <initializer_list>
#include <cstddef>
#include <new>

#include "common/export.h"
#include "common/vector3.h"
#include "core/world/obj_codes.h"

class CollisionModel3D;
class free_camera;
class obj_world;

// A reference from one object to a world object that is cleared when the
// object it names is deleted, so that nothing is left pointing at freed
// memory. Each object keeps the list of references that name it: a deletion
// clears exactly those, whatever else lives.
class MOX_EXPORT world_link_base {
 public:
  world_link_base(const world_link_base&) = delete;
  world_link_base& operator=(const world_link_base&) = delete;

 protected:
  world_link_base() = default;
  ~world_link_base() { set(nullptr); }
  void set(obj_world* target);
  obj_world* target_ = nullptr;

 private:
  friend class obj_world;
  world_link_base* prev_ = nullptr;  // among the references to target_
  world_link_base* next_ = nullptr;
};

// What an object's collide can act on in one collision pass, so that the
// game's pass offers it only the objects that can make a difference: the
// types of other it acts on wherever other is (`anywhere`), and those it acts
// on only when other's position lies within `distance` plus other's
// getFloat(ATTR_RADIUS) of its own (`nearby`). Bits are obj_type_bit(type).
// The answer is read once at the start of a pass and holds for all of it: a
// class that narrows it links or unlinks no object in collide, and moves no
// object that reaches or is reached by distance.
struct collide_reach {
  uint64_t anywhere = ~uint64_t{0};  // every type: the answer of a class that says nothing
  uint64_t nearby = 0;
  float distance = 0;
};
constexpr uint64_t obj_type_bit(int type) { return type >= 0 && type < 64 ? uint64_t{1} << type : 0; }
constexpr uint64_t obj_type_bits(std::initializer_list<int> types) {
  uint64_t bits = 0;
  for (int t : types) bits |= obj_type_bit(t);
  return bits;
}
constexpr collide_reach kReachesNothing{0, 0, 0.0f};

template <class T>
class world_link : public world_link_base {
 public:
  world_link() = default;
  world_link& operator=(T* object) {
    set(object);
    return *this;
  }
  T* get() const { return static_cast<T*>(target_); }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
};

class MOX_EXPORT obj_base {
 public:
  explicit obj_base(Vector3 position);
  obj_base(const obj_base&) = delete;
  obj_base& operator=(const obj_base&) = delete;

  virtual int getType() = 0;                   // 0: an OBJ_* id
  virtual void kill() {}                       // 1: release everything, state 2
  virtual void damage(float) {}                // 2
  virtual void draw() {}                       // 3
  virtual void buildCollision() {}             // 4
  virtual void placeCollision() {}             // 5
  virtual void drawHud() {}                    // 6
  virtual void update() {}                     // 7
  virtual void setView(void*) {}               // 8: the argument's kind is the class's
  virtual void move(float) {}                  // 9
  virtual void turn(float) {}                  // 10
  virtual void command(int) {}                 // 11: a CMD_* code

  void setAnimation(int first, int last) {
    animFirst = first;
    animLast = last;
  }

  Vector3 position;
  int state = OBJ_ALIVE;
  int reserved = 0;
  int animFirst = 0;  // set by the classes that animate
  int animLast = 0;
  free_camera* view = nullptr;
  CollisionModel3D* colModel = nullptr;
  Vector3 direction;

 protected:
  // Objects are deleted as obj_world, whose destructor is virtual.
  ~obj_base() = default;
};

class MOX_EXPORT obj_world : public obj_base {
 public:
  explicit obj_world(Vector3 position);

  virtual void collide(obj_world*) {}                   // 12
  virtual void fire(obj_world*) {}                      // 13: the list head to append to
  virtual const char* getString(int) { return nullptr; }  // 14
  virtual int getInt(int) { return 0; }                 // 15
  virtual float getFloat(int) { return 0.0f; }          // 16
  virtual void setString(int, const char*) {}           // 17
  // 18. The value is pointer-wide: two attributes carry pointers.
  virtual void setInt(int, intptr_t) {}
  virtual void setFloat(int, float) {}                  // 19

  // Every link that names the object (owner, attached and the classes' own
  // world_links) is cleared, at the cost of those links alone. A collision
  // model that kill did not release goes too. Like every destructor here it
  // only releases and never throws, so deleting an object cannot fail.
  virtual ~obj_world();

  // The object alive at this address, or null when none is: an address that
  // came in as a number is checked here before it is used.
  static obj_world* live_at(intptr_t address);

  // Not one of the twenty slots: what collide can act on in the coming pass.
  virtual collide_reach reach() { return {}; }

  // Objects are made from blocks of their own (see obj_world.cpp).
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* object) noexcept;
  static void operator delete(void* object, const std::nothrow_t&) noexcept;

  // Links obj behind the last object of the list that starts here and returns
  // that former tail. obj's own next link is kept, so a whole chain can be
  // appended at once.
  obj_world* append(obj_world* obj);

  obj_world* next = nullptr;
  world_link<obj_world> attached;  // driven by this object and released with it
  world_link<obj_world> owner;     // the object this one belongs to

 private:
  friend class world_link_base;
  world_link_base* links_ = nullptr;  // the references that name this object
};
