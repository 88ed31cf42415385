/*
 * Synthesises sounds as float samples and writes them as 16-bit mono WAV files. Notes and drums
 * are added at indexes taken modulo the buffer length, so whatever runs past the end wraps to the
 * start and loops join seamlessly. The engine loop is smoothed round the loop, and the tune is
 * scaled to a peak of 0.6. Random parts use fixed seeds, so each run gives the same output.
 */
#include "tools/assetgen/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A repeatable pseudo-random sequence in -1..1.
struct noise {
  uint32_t state;
  float next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits of the state over 2^23 give 0 to just under 2; subtracting 1 gives -1 to
    // just under 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1 << 23) - 1.0f;
  }
};

double note_hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Adds a note: a mix of harmonics with a short attack and an exponential
// decay, wrapped around the end of the loop.
void add_note(samples& out, int rate, double start, double length, int midi, float level, int harmonics) {
  const double f = note_hz(midi);
  const size_t first = static_cast<size_t>(start * rate), count = static_cast<size_t>(length * rate);
  for (size_t i = 0; i < count; i++) {
    const double t = static_cast<double>(i) / rate;
    // The attack reaches full level after 5 ms, since t × 200 hits 1 at 0.005 s. The decay ends at
    // e^-3, about 5 %, whatever the note's length.
    const double envelope = std::min(1.0, t * 200.0) * std::exp(-t * 3.0 / length);
    double v = 0;
    // Harmonic h is weighted 1/h², so the third is a ninth as loud as the fundamental.
    for (int h = 1; h <= harmonics; h++) v += std::sin(2 * kPi * f * h * t) / (h * h);
    out[(first + i) % out.size()] += static_cast<float>(v * envelope * level);
  }
}

void add_hat(samples& out, int rate, double start, float level, noise& n) {
  const size_t first = static_cast<size_t>(start * rate), count = static_cast<size_t>(0.05 * rate);
  float last = 0;
  for (size_t i = 0; i < count; i++) {
    const float white = n.next();
    const float high = white - last;  // a crude high-pass: the hiss of a cymbal
    last = white;
    // A 50 ms burst decaying as e^(-40t).
    out[(first + i) % out.size()] += high * level * static_cast<float>(std::exp(-40.0 * i / rate));
  }
}

void add_kick(samples& out, int rate, double start, float level) {
  const size_t first = static_cast<size_t>(start * rate), count = static_cast<size_t>(0.18 * rate);
  double phase = 0;
  for (size_t i = 0; i < count; i++) {
    const double t = static_cast<double>(i) / rate;
    // The pitch falls from 135 Hz toward 45 Hz, and accumulating the phase keeps the wave
    // continuous as it falls.
    phase += 2 * kPi * (45 + 90 * std::exp(-t * 30)) / rate;
    out[(first + i) % out.size()] += static_cast<float>(std::sin(phase) * std::exp(-t * 18) * level);
  }
}

}  // namespace

bool write_wav(const std::filesystem::path& path, const samples& s, int rate) {
  std::string data;
  for (float v : s) {
    const float c = std::clamp(v, -1.0f, 1.0f);
    // -1 maps to -32767, and the cast through int16_t keeps the two's-complement bits for put16.
    put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
  std::string file = "RIFF";
  // Counts the 36 header bytes after this field plus the data.
  put32(file, 36 + static_cast<uint32_t>(data.size()));
  file += "WAVEfmt ";
  put32(file, 16);
  put16(file, 1);  // PCM
  put16(file, 1);  // mono
  put32(file, static_cast<uint32_t>(rate));
  put32(file, static_cast<uint32_t>(rate) * 2);  // bytes per second
  put16(file, 2);                                // block align
  put16(file, 16);                               // bits per sample
  file += "data";
  put32(file, static_cast<uint32_t>(data.size()));
  file += data;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

samples tone(double frequency, double seconds, int rate) {
  const size_t count = static_cast<size_t>(rate * seconds);
  samples s(count);
  for (size_t i = 0; i < count; i++) {
    // Falls linearly from 1 toward 0. At 44100 Hz, 0.2 s gives 8820 samples.
    const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(count);
    s[i] = static_cast<float>(0.3 * fade * std::sin(2 * kPi * frequency * static_cast<double>(i) / rate));
  }
  return s;
}

samples engine_loop(int period, int periods) {
  samples s(static_cast<size_t>(period) * periods);
  noise n{12345};
  for (int p = 0; p < periods; p++) {
    // Each firing is a little stronger or weaker than the one before, as in
    // a real engine; the cycle of strengths repeats with the loop.
    const float strength = 0.8f + 0.2f * n.next();
    for (int i = 0; i < period; i++) {
      const double t = static_cast<double>(i) / period;  // 0..1 through one firing
      // The rumble's one and two cycles per firing set the fundamental at rate over period, so
      // 44100 / 441 gives 100 Hz.
      const double thump = std::exp(-t * 5.0) * std::sin(2 * kPi * 3.0 * t);
      const double rumble = 0.35 * std::sin(2 * kPi * t) + 0.15 * std::sin(4 * kPi * t + 1.0);
      const double rasp = 0.12 * n.next() * std::exp(-t * 8.0);
      s[static_cast<size_t>(p) * period + i] = static_cast<float>(0.45 * (strength * thump + rumble + rasp));
    }
  }
  // Smooth the joins between firings and around the loop.
  samples out(s.size());
  for (size_t i = 0; i < s.size(); i++)
    out[i] = 0.25f * s[(i + s.size() - 1) % s.size()] + 0.5f * s[i] + 0.25f * s[(i + 1) % s.size()];
  return out;
}

samples music_loop(int rate, double bpm) {
  // At 120 bpm a beat is 0.5 s, so four bars of four beats last 8 s.
  const double beat = 60.0 / bpm;
  const int bars = 4;
  samples s(static_cast<size_t>(bars * 4 * beat * rate), 0.0f);
  noise n{777};
  // C, A minor, F and G: root notes of the bass and the chord tones.
  const int roots[bars] = {36, 33, 41, 43};
  const int chords[bars][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  // The tune in eighth notes, 0 a rest.
  const int tune[bars][8] = {{72, 0, 76, 79, 0, 76, 74, 72},
                             {69, 0, 72, 76, 0, 74, 72, 69},
                             {65, 69, 72, 0, 77, 76, 74, 72},
                             {71, 0, 74, 79, 0, 77, 74, 71}};
  for (int bar = 0; bar < bars; bar++) {
    const double at = bar * 4 * beat;
    for (int b = 0; b < 4; b++) {
      // The bass alternates root and fifth (+7) each beat. The kick is stronger on the first and
      // third beats, and a hat falls halfway between beats.
      add_note(s, rate, at + b * beat, beat * 0.9, roots[bar] + (b % 2 ? 7 : 0), 0.30f, 3);
      add_kick(s, rate, at + b * beat, b % 2 ? 0.25f : 0.45f);
      add_hat(s, rate, at + (b + 0.5) * beat, 0.10f, n);
    }
    for (int note : chords[bar]) {
      // Each chord sounds on the first and third beats, for almost two beats each time.
      add_note(s, rate, at, beat * 1.9, note, 0.07f, 2);
      add_note(s, rate, at + 2 * beat, beat * 1.9, note, 0.06f, 2);
    }
    for (int e = 0; e < 8; e++)
      if (tune[bar][e]) add_note(s, rate, at + e * beat / 2, beat * 0.8, tune[bar][e], 0.16f, 4);
  }
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  // Scales the loudest sample to 0.6; a silent buffer is left as it is.
  if (peak > 0)
    for (float& v : s) v *= 0.6f / peak;
  return s;
}

}  // namespace assetgen
