/*
 * Implements the sound objects. Each constructor takes its samples from the sound sheet, reserves
 * memory for the buffer copies, and creates a playable sound with DirectSound capability flags
 * chosen by its kind. command answers CMD_PLAY and CMD_STOP, and update sets the pan and distance
 * volume of positional sounds. kill stops and deletes the sound, so later commands return early.
 */
#include "core/world/obj_sound.h"

#include "core/core_memory.h"
#include "core/sound/core_sheet.h"

namespace {

// Capability flags requested for the buffer: flat sounds control only volume, positional ones also
// pan and frequency, and the explosion pan and volume.
constexpr DWORD kFlat = DSBCAPS_CTRLVOLUME;
constexpr DWORD kPositional = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
constexpr DWORD kExplosion = DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
constexpr LONG kOwnFrequency = -1;

// A file that leaves a sound's name out gets the sheet's stand-in, as a
// missing sound file does: an empty name can never be kept in the sheet.
const char* sound_name(const char* name) { return name && name[0] ? name : "null.wav"; }

}  // namespace

// ---- shared ------------------------------------------------------------------

obj_snd_base::obj_snd_base(const char* name, Vector3 position_, DWORD flags)
    : obj_world(position_) {
  name = sound_name(name);
  snd_sheet_entry* entry = snd_sheet_fetch(name);
  if (!core_memory_take(held_, memory_use::sound, static_cast<size_t>(entry->size) * kSoundBufferCopies, name,
                        "it stays silent")) {
    snd_sheet_hand_over(entry);
    name = "null.wav";
    entry = snd_sheet_fetch(name);
  }
  // Failing to create the sound, or to get buffer 0, is fatal.
  if (FAILED(snd_create_playable(&sound, entry->data, static_cast<ULONG>(entry->size), entry->wave.format(), flags,
                                 name)) ||
      !sound)
    snd_fatal_create();
  buffer = sound->getBuffer(0);
  if (!buffer) snd_fatal_get();
  // A long sound is held by its buffer alone from now on.
  if (static_cast<size_t>(entry->size) >= kSoundHeldOnceBytes) {
    sound->forget_source();
    snd_sheet_hand_over(entry);
  }
}

obj_snd_base::~obj_snd_base() { delete sound; }

void obj_snd_base::kill() {
  if (state == OBJ_DEAD) return;
  if (sound) {
    sound->stop();
    sound->reset();
    delete sound;  // releases the buffer too
    sound = nullptr;
  }
  // The memory reservation is released together with the sound.
  held_.reset();
  buffer = nullptr;
  state = OBJ_DEAD;
}

// ---- one-shot and looping, without position -----------------------------------

obj_snd_noloop::obj_snd_noloop(const char* name) : obj_snd_base(name, Vector3(), kFlat) {}

void obj_snd_noloop::command(int code) {
  if (!sound) return;
  if (code == CMD_STOP) {
    sound->stop();
  } else if (code == CMD_PLAY) {
    // Rewinding first makes every CMD_PLAY start from the beginning, even while the sound is
    // already playing.
    sound->reset();
    sound->play(0, 0, snd_volume_flat(), kOwnFrequency, 0);
  }
}

obj_snd_loop::obj_snd_loop(const char* name) : obj_snd_base(name, Vector3(), kFlat) {}

void obj_snd_loop::command(int code) {
  if (!sound) return;
  if (code == CMD_STOP)
    sound->stop();
  else if (code == CMD_PLAY)
    sound->play(0, DSBPLAY_LOOPING, snd_volume_flat(), kOwnFrequency, 0);
}

// ---- positional ----------------------------------------------------------------

obj_snd_noloop3d::obj_snd_noloop3d(const char* name, Vector3 position_)
    : obj_snd_base(name, position_, kPositional) {}

void obj_snd_noloop3d::command(int code) {
  if (!sound) return;
  if (code == CMD_STOP) {
    sound->stop();
  } else if (code == CMD_PLAY) {
    sound->reset();
    sound->play(0, 0, snd_volume_3d_start(position), kOwnFrequency, 0);
  }
}

void obj_snd_noloop3d::update() {
  if (state == OBJ_DEAD || !buffer) return;
  // The pan field is applied as set, and the volume is recomputed from the current position on
  // every update.
  buffer->SetPan(pan);
  buffer->SetVolume(snd_volume_3d(position));
}

obj_snd_loop3d::obj_snd_loop3d(const char* name, Vector3 position_)
    : obj_snd_base(name, position_, kPositional) {}

void obj_snd_loop3d::command(int code) {
  if (!sound) return;
  if (code == CMD_STOP) {
    sound->stop();
  } else if (code == CMD_PLAY && !sound->isPlaying()) {
    sound->reset();
    sound->play(0, DSBPLAY_LOOPING, snd_volume_3d_start(position), kOwnFrequency, 0);
  }
}

void obj_snd_loop3d::update() {
  if (state == OBJ_DEAD || !buffer) return;
  // The pan is kept centred, and only the volume follows distance.
  buffer->SetPan(0);
  buffer->SetVolume(snd_volume_3d(position));
}

int obj_snd_loop3d::getInt(int id) { return id == ATTR_FREQUENCY ? frequency : 0; }

void obj_snd_loop3d::setInt(int id, intptr_t value) {
  // Other ids, and a sound whose buffer is gone, are ignored, leaving frequency unchanged.
  if (id != ATTR_FREQUENCY || !buffer) return;
  frequency = static_cast<int>(value);
  buffer->SetFrequency(static_cast<DWORD>(frequency));
}

// ---- explosion -------------------------------------------------------------------

obj_snd_explosion::obj_snd_explosion(const char* name, Vector3 position_)
    : obj_snd_base(name, position_, kExplosion) {
  buffer = nullptr;  // this class sets no volume after the start
  sound->reset();
  sound->play(0, 0, snd_volume_3d(position), kOwnFrequency, 0);
}

void obj_snd_explosion::update() {
  // Once the bang finishes, the object kills itself, which releases its sound and its memory
  // reservation.
  if (state != OBJ_DEAD && sound && !sound->isPlaying()) kill();
}
