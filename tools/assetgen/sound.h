#pragma once
// Sounds for the demo data, all synthesised: short tones for the menus, the
// car's engine as a seamless loop whose pitch the game sets from the rpm, and
// a small looping tune for the races. Samples are floats in -1..1.
#include <filesystem>
#include <vector>

namespace assetgen {

using samples = std::vector<float>;

// A 16-bit mono PCM WAV file.
bool write_wav(const std::filesystem::path& path, const samples& s, int rate);

// A sine tone fading out over its length; frequency 0 gives silence.
samples tone(double frequency, double seconds, int rate);

// One engine sound loop of `periods` firing cycles of `period` samples each:
// played at F samples per second it sounds at F / period Hz.
samples engine_loop(int period, int periods);

// A four-bar tune with bass, chords and a little percussion that loops
// without a seam, at `bpm` beats per minute.
samples music_loop(int rate, double bpm);

}  // namespace assetgen
