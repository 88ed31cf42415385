#pragma once
// WAV files made by the tests.
#include <cstdint>
#include <string>
#include <vector>

struct WaveSpec {
  uint16_t format_tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  std::vector<uint8_t> samples;
  std::vector<uint8_t> extra_chunk;  // a "LIST" chunk placed before "fmt " when not empty
};

std::vector<uint8_t> make_wave(const WaveSpec& spec);
// A sine tone of `seconds` at `hz`, 16-bit mono.
std::vector<uint8_t> tone16(double hz, double seconds, uint32_t rate, double amplitude = 12000);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);
