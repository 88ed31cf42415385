#pragma once
// Builds DDS files in memory for the tests.
#include <cstdint>
#include <string>

namespace dds_fixture {

inline void put_u32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// A DDS header for a DXT-compressed image (mipmap-count flag unset) followed
// by `data_bytes` bytes of the value `fill`.
inline std::string make_dds(uint32_t width, uint32_t height, uint32_t mip_count, const char* fourcc,
                            size_t data_bytes, char fill = 0, uint32_t linear_size = 1) {
  std::string s = "DDS ";
  put_u32(s, 124);
  put_u32(s, 0);
  put_u32(s, height);
  put_u32(s, width);
  put_u32(s, linear_size);
  put_u32(s, 0);
  put_u32(s, mip_count);
  s.append(52, '\0');
  s.append(fourcc, 4);
  s.append(40, '\0');
  s.append(data_bytes, fill);
  return s;
}

}  // namespace dds_fixture
