#pragma once
// Long WAV files for tests: 16-bit stereo 44.1 kHz (CD quality) silence,
// written sparse, so that a quarter of an hour of music takes no room on disk.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace long_wave {

// Fifteen minutes of CD-quality stereo: 158 760 000 bytes of samples.
constexpr size_t kFifteenMinutes = size_t{15} * 60 * 44100 * 4;

inline void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}

// The 44-byte header of a WAV of `samples` bytes.
inline std::string header(size_t samples) {
  std::string h = "RIFF";
  put32(h, static_cast<uint32_t>(36 + samples));
  h += "WAVEfmt ";
  put32(h, 16);
  h += std::string("\x01\x00\x02\x00", 4);  // PCM, stereo
  put32(h, 44100);
  put32(h, 44100 * 4);
  h += std::string("\x04\x00\x10\x00", 4);  // block of 4, 16 bits
  h += "data";
  put32(h, static_cast<uint32_t>(samples));
  return h;
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A WAV of `samples` bytes of silence whose silence takes no room on disk.
inline void write_sparse(const std::filesystem::path& path, size_t samples) {
  write_bytes(path, header(samples));
  std::filesystem::resize_file(path, 44 + samples);
}

}  // namespace long_wave
