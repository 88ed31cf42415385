#pragma once
// Sound sheets: the core's cache of WAV files held whole in memory, keyed by
// the game path they were asked for. A sound that cannot be found is replaced
// by "null.wav", so a missing file never stops the game.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/export.h"
#include "common/memory/memory_ledger.h"
#include "core/sound/core_sound.h"

// A sound is held whole by the sheet, and twice more by the sound device
// while it plays: one may bring up to 192 MiB (about 19 minutes of CD-quality
// music), from disk or from a pack alike. A longer one is refused on its
// length (a pack entry's on its header) before it is read.
constexpr size_t kSoundFileMaxBytes = size_t{192} << 20;

// What the sheet holds in all. The sounds added from the game's list may fill
// it only so far that one sound of the largest size still fits for those the
// objects fetch (a race's music, a car's engine).
constexpr size_t kSoundSheetBudget = size_t{384} << 20;
constexpr size_t kSoundListBudget = kSoundSheetBudget - kSoundFileMaxBytes;

// A sound played takes three copies of its file while it loads: the
// sheet's, the sound buffer's and the sound device's. The sheet charges the
// race's memory for its own copy, each sound object for the other two; a
// sound read to be played must find room for all three before it is read.
constexpr size_t kSoundHeldCopies = 3;
constexpr size_t kSoundBufferCopies = 2;

// A sound this long (music) is held by its buffer alone once one is made of
// it: the sheet gives its copy back, and reads the file again for the next.
constexpr size_t kSoundHeldOnceBytes = size_t{16} << 20;

struct snd_sheet_entry {
  // The whole path, however long, so that two paths that begin alike never
  // find each other's sound. Empty: a free entry.
  std::string name;
  int32_t size = 0;                // the whole file
  BYTE* data = nullptr;            // the whole file, RIFF header included (malloc'd)
  snd_wave_file wave;              // supplies the wave format
  memory_hold held;                // its copy's share of the race's memory
};

void snd_sheet_create(int count);
// The entry holding the sound, loaded into the first free entry when the
// sheet has none of that name yet. A sound that is missing, longer than a
// sound may be, beyond the list's share of the budget or no sound file gets,
// with an error line saying why (once per name), the one entry holding
// "null.wav" that all such sounds share: they take no entry of their own.
// -1 for an empty name, or when no entry is free.
int snd_sheet_add(const char* path);
int snd_sheet_exists(const char* path);
int snd_sheet_get(const char* path);
void snd_sheet_destroy();

// The entry for a sound, loaded on first use; one that cannot be read gets
// the shared "null.wav" entry. A full sheet ends the program.
snd_sheet_entry* snd_sheet_fetch(const char* path);

// 1 when the sheet gives the path the shared stand-in because the sound
// itself could not be read (its error line was printed), else 0: a caller
// says a sound loaded only when it did.
MOX_EXPORT int snd_sheet_stands_in(const char* path);

// A long sound's bytes given back once its buffer holds them (shorter ones
// are kept); the entry reads its file again when next fetched.
void snd_sheet_hand_over(snd_sheet_entry* entry);

// Bytes the sheet's entries hold in all.
size_t snd_sheet_bytes();
