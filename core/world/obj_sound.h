#pragma once
// Sound objects: world objects that each own one sound buffer over a sound of
// the sound sheets, driven by CMD_PLAY and CMD_STOP. Positional sounds set
// their volume from their distance to the listener every frame.
#include "common/memory/memory_ledger.h"
#include "core/sound/core_sound.h"
#include "core/world/obj_world.h"

// What the sound classes share: the sound, its first buffer and the kill
// that stops and releases them. Once killed, commands do nothing.
class MOX_EXPORT obj_snd_base : public obj_world {
 public:
  void kill() override;
  ~obj_snd_base() override;
  collide_reach reach() override { return kReachesNothing; }

  snd_sound* sound = nullptr;
  LPDIRECTSOUNDBUFFER buffer = nullptr;  // owned by `sound`

 protected:
  // Makes the sound over the named sheet entry with the buffer capabilities
  // given; a sound that cannot be made ends the program.
  obj_snd_base(const char* name, Vector3 position, DWORD flags);

 private:
  memory_hold held_;  // the buffer's and the device's copies of the samples
};

// One-shot sound without position.
class MOX_EXPORT obj_snd_noloop : public obj_snd_base {
 public:
  explicit obj_snd_noloop(const char* name);
  int getType() override { return OBJ_SND_NOLOOP; }
  void command(int code) override;
};

// Looping sound without position.
class MOX_EXPORT obj_snd_loop : public obj_snd_base {
 public:
  explicit obj_snd_loop(const char* name);
  int getType() override { return OBJ_SND_LOOP; }
  void command(int code) override;
};

// One-shot positional sound.
class MOX_EXPORT obj_snd_noloop3d : public obj_snd_base {
 public:
  obj_snd_noloop3d(const char* name, Vector3 position);
  int getType() override { return OBJ_SND_NOLOOP3D; }
  void command(int code) override;
  void update() override;

  int pan = 0;
};

// Looping positional sound whose pitch can be set (a car's engine).
class MOX_EXPORT obj_snd_loop3d : public obj_snd_base {
 public:
  obj_snd_loop3d(const char* name, Vector3 position);
  int getType() override { return OBJ_SND_LOOP3D; }
  void command(int code) override;
  void update() override;
  int getInt(int id) override;
  void setInt(int id, intptr_t value) override;

  int frequency = 22050;
  int pan = 0;
};

// The bang of an exploding rocket: plays once at construction and removes
// itself (state 2) in the first update after it has finished.
class MOX_EXPORT obj_snd_explosion : public obj_snd_base {
 public:
  obj_snd_explosion(const char* name, Vector3 position);
  int getType() override { return OBJ_SND_NOLOOP3D; }
  void update() override;
};
