#pragma once
// Sound sheets: the core's cache of WAV files held whole in memory, keyed by
// the game path they were asked for. A sound that cannot be found is replaced
// by "null.wav", so a missing file never stops the game.
#include <cstdint>
#include <string>

#include "core/core_sound.h"

struct snd_sheet_entry {
  // The whole path, however long, so that two paths that begin alike never
  // find each other's sound. Empty: a free entry.
  std::string name;
  int32_t size = 0;                // the whole file
  BYTE* data = nullptr;            // the whole file, RIFF header included
  snd_wave_file wave;              // supplies the wave format
};

void snd_sheet_create(int count);
int snd_sheet_add(const char* path);
int snd_sheet_exists(const char* path);
int snd_sheet_get(const char* path);
void snd_sheet_destroy();

// The entry for a sound, loaded on first use; a full sheet ends the program.
snd_sheet_entry* snd_sheet_fetch(const char* path);
