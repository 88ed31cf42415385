/*
 * Builds test WAV images byte by byte in little-endian order. make_wave puts an optional LIST
 * chunk, a fmt chunk and a data chunk under a RIFF header whose size counts everything after that
 * size field. tone16 makes 16-bit mono sine samples. write_file saves the bytes to disk, and does
 * nothing if the file cannot be opened.
 */
#include "wave_fixture.h"

#include <cmath>
#include <cstdio>

namespace {
void put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put_id(std::vector<uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}
}  // namespace

std::vector<uint8_t> make_wave(const WaveSpec& s) {
  std::vector<uint8_t> body;
  put_id(body, "WAVE");
  if (!s.extra_chunk.empty()) {
    put_id(body, "LIST");
    put(body, static_cast<uint32_t>(s.extra_chunk.size()), 4);
    body.insert(body.end(), s.extra_chunk.begin(), s.extra_chunk.end());
    // RIFF chunks are word-aligned: an odd-sized chunk is followed by one pad byte that its size
    // does not count.
    if (s.extra_chunk.size() & 1) body.push_back(0);
  }
  const bool pcm = s.format_tag == 1;
  put_id(body, "fmt ");
  // A non-PCM fmt chunk adds a 2-byte extra-size field and 2 extra bytes, so its size is 16 + 4 =
  // 20.
  put(body, pcm ? 16 : 20, 4);
  put(body, s.format_tag, 2);
  put(body, s.channels, 2);
  put(body, s.rate, 4);
  const uint16_t align = static_cast<uint16_t>(s.channels * s.bits / 8);
  put(body, s.rate * align, 4);
  put(body, align, 2);
  put(body, s.bits, 2);
  if (!pcm) {
    put(body, 2, 2);  // extra size
    put(body, 0xBEEF, 2);
  }
  put_id(body, "data");
  put(body, static_cast<uint32_t>(s.samples.size()), 4);
  body.insert(body.end(), s.samples.begin(), s.samples.end());
  std::vector<uint8_t> file;
  put_id(file, "RIFF");
  put(file, static_cast<uint32_t>(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::vector<uint8_t> tone16(double hz, double seconds, uint32_t rate, double amplitude) {
  std::vector<uint8_t> out;
  // The count truncates: 0.25 s at 22050 Hz gives 5512 samples, which is 11024 bytes.
  const int n = static_cast<int>(seconds * rate);
  for (int i = 0; i < n; ++i) {
    auto v = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * hz * i / rate));
    put(out, static_cast<uint16_t>(v), 2);
  }
  return out;
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}
