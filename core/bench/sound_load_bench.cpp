// Loading a WAV file into the sound sheet against a plain reader that reads
// the file once and finds the format and the samples in place, for a short
// sound (176 KB) and a long one (10.6 MB). Both open the file through the
// game-path mapping.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "common/bench/bench_setup.h"
#include "common/file_read.h"
#include "common/path_map.h"
#include "core/core_globals.h"
#include "core/core_packs.h"
#include "core/sound/core_sheet.h"
#include "wave_fixture.h"

namespace {

namespace fs = std::filesystem;

struct sound_file {
  const char* game_path;
  const char* disk_path;
  WaveSpec spec;
};

WaveSpec spec(uint16_t channels, uint32_t rate, size_t bytes) {
  WaveSpec s;
  s.channels = channels;
  s.rate = rate;
  s.samples.assign(bytes, 7);
  return s;
}

// 4 s of 22050 Hz 16-bit mono, and 60 s of 44100 Hz 16-bit stereo.
sound_file& short_sound() {
  static sound_file f{"sounds\\short.wav", "sounds/short.wav", spec(1, 22050, 176400)};
  return f;
}
sound_file& long_sound() {
  static sound_file f{"sounds\\long.wav", "sounds/long.wav", spec(2, 44100, 10584000)};
  return f;
}

int quiet(const char*, ...) { return 0; }

// The game tree with both sounds, made once, entered and removed at exit.
struct bench_tree {
  scratch_folder root{"mox_sound_bench"};
  bench_tree() {
    fs::create_directories("sounds");
    fs::create_directories("base");
    for (sound_file* f : {&short_sound(), &long_sound()}) write_file(f->disk_path, make_wave(f->spec));
    core_output = quiet;
    core_init_packs();
  }
  ~bench_tree() { core_done_packs(); }
};

void enter_tree() { static bench_tree tree; }

sound_file& sound_for(const benchmark::State& state) { return state.range(0) ? long_sound() : short_sound(); }

void set_counters(benchmark::State& state, const sound_file& f) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(f.disk_path)));
  state.SetLabel(state.range(0) ? "10.6 MB" : "176 KB");
}

// Where the samples begin and how many there are; false when the file is no
// RIFF/WAVE file with a format and a data chunk.
bool find_samples(const unsigned char* file, size_t size, size_t& offset, size_t& length) {
  if (size < 12 || std::memcmp(file, "RIFF", 4) != 0 || std::memcmp(file + 8, "WAVE", 4) != 0) return false;
  bool format = false;
  for (size_t at = 12; at + 8 <= size;) {
    const uint32_t chunk = file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 | uint32_t(file[at + 7]) << 24;
    if (std::memcmp(file + at, "fmt ", 4) == 0) format = chunk >= 16;
    if (std::memcmp(file + at, "data", 4) == 0) {
      offset = at + 8;
      length = std::min<size_t>(chunk, size - offset);
      return format;
    }
    at += 8 + size_t{chunk} + (chunk & 1);
  }
  return false;
}

void BM_PlainReader(benchmark::State& state) {
  enter_tree();
  const sound_file& f = sound_for(state);
  for (auto _ : state) {
    FILE* file = mox_fopen(f.game_path, "rb");
    if (!file) return state.SkipWithError("cannot open the sound");
    const long long size = file_length(file);
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
    const bool read = std::fread(bytes.get(), 1, size, file) == static_cast<size_t>(size);
    std::fclose(file);
    size_t offset = 0, length = 0;
    if (!read || !find_samples(bytes.get(), size, offset, length)) return state.SkipWithError("bad sound");
    benchmark::DoNotOptimize(bytes[offset + length - 1]);
  }
  set_counters(state, f);
}
BENCHMARK(BM_PlainReader)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SoundSheet(benchmark::State& state) {
  enter_tree();
  const sound_file& f = sound_for(state);
  for (auto _ : state) {
    snd_sheet_create(1);
    const snd_sheet_entry* e = snd_sheet_fetch(f.game_path);
    benchmark::DoNotOptimize(e->data[e->size - 1]);
    snd_sheet_destroy();
  }
  set_counters(state, f);
}
BENCHMARK(BM_SoundSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

MOX_BENCHMARK_MAIN()
