#pragma once
// A small writer of RAR4 packs whose entries are stored uncompressed: the
// installed `rar` writes RAR5 only. No test framework here, so that fuzz
// seed programs use it too.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rar4_writer {

// One pack entry: a game path ("textures\\car.tga") and its bytes.
using entry = std::pair<std::string, std::string>;

// CRC-32 a byte at a time through a table: entries of a hundred megabytes
// are written in a moment.
inline uint32_t crc32(const std::string& bytes, uint32_t crc = 0) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

inline void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A RAR4 block: header CRC (low half of the CRC32 of the rest), then the rest.
inline std::string rar4_block(const std::string& body) {
  std::string block;
  put16(block, crc32(body) & 0xFFFF);
  return block + body;
}

// Makes a RAR4 pack whose entries are stored uncompressed, names kept as
// given (with '\', as old packs have them). With `claimed_size`, every
// entry's header says it unpacks to that many bytes, whatever it holds (past
// 4 GiB through the large-file fields).
inline std::string rar4_bytes(const std::vector<entry>& entries, std::optional<uint64_t> claimed_size = {}) {
  std::string out("Rar!\x1a\x07\x00", 7);
  std::string main;
  main += '\x73';
  put16(main, 0);   // flags
  put16(main, 13);  // header size
  put16(main, 0);
  put32(main, 0);
  out += rar4_block(main);
  for (const auto& [name, bytes] : entries) {
    const uint64_t unpacked = claimed_size.value_or(bytes.size());
    const bool large = unpacked >> 32 != 0;
    std::string file;
    file += '\x74';
    put16(file, large ? 0x8100 : 0x8000);  // data follows the header; the large-file fields
    put16(file, static_cast<uint32_t>((large ? 40 : 32) + name.size()));
    put32(file, static_cast<uint32_t>(bytes.size()));  // packed size
    put32(file, static_cast<uint32_t>(unpacked));      // unpacked size
    file += '\x02';                                     // made on Windows
    put32(file, crc32(bytes));
    put32(file, 0x5A210000u);  // a DOS time in 2025
    file += '\x14';            // version 2.0 to unpack
    file += '\x30';            // stored
    put16(file, static_cast<uint32_t>(name.size()));
    put32(file, 0x20);  // archive attribute
    if (large) {
      put32(file, 0);                                      // packed size, high half
      put32(file, static_cast<uint32_t>(unpacked >> 32));  // unpacked size, high half
    }
    file += name;
    out += rar4_block(file) + bytes;
  }
  std::string end;
  end += '\x7b';
  put16(end, 0x4000);
  put16(end, 7);
  return out + rar4_block(end);
}

}  // namespace rar4_writer
