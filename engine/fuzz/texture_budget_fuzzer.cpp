// Image files built from a few fuzzed numbers, loaded for textures under one
// budget and given back again: headers that ask for gigabytes, files as long
// as their headers promise (holes that take no room) or cut short. Whatever
// the sequence, the textures never hold more than the budget, no file is read
// past what its image can take, and no image decodes to more than one game
// file may bring into memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/fuzz/scratch_dir.h"
#include "common/tga.h"
#include "engine/dds_file.h"
#include "engine/texture_file.h"

namespace {

constexpr size_t kRecord = 8;
// Records taken from one input: enough to fill the budget several times, few
// enough that an input of images decoding to 64 MiB each stays quick.
constexpr size_t kMostRecords = 16;
constexpr int kTgaDepths[] = {16, 24, 32, 8};
constexpr const char* kFourCCs[] = {"DXT1", "DXT3", "DXT5", "DXT2"};

void put_u16(std::string& s, size_t at, unsigned v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char(v >> 8);
}

void put_u32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}

// The header a record describes: a TGA image (uncompressed or run-length, 16,
// 24 or 32 bits) or a DDS image (DXT1, 3 or 5 with some levels).
std::string header(const uint8_t* r) {
  const unsigned width = r[2] | (r[3] << 8), height = r[4] | (r[5] << 8);
  if (r[0] & 2) {
    std::string h(kDdsHeaderSize, '\0');
    std::memcpy(h.data(), "DDS ", 4);
    put_u32(h, 12, height & 0x3FFF);
    put_u32(h, 16, width & 0x3FFF);
    put_u32(h, 20, 1);  // a linear size of 0 would show a message box each time
    put_u32(h, 28, r[6] >> 4);
    std::memcpy(h.data() + 84, kFourCCs[r[6] & 3], 4);
    return h;
  }
  std::string h(kTgaHeaderSize, '\0');
  h[2] = (r[0] & 4) ? 10 : 2;
  put_u16(h, 12, width);
  put_u16(h, 14, height);
  h[16] = char(kTgaDepths[r[6] & 3]);
  return h;
}

// Full 128-pixel runs of one colour, as many as a run-length image of the
// header needs (at most 1 MiB of them): such a file decodes whole.
std::string runs(const std::string& head) {
  const size_t pixels = size_t(uint8_t(head[12]) | (uint8_t(head[13]) << 8)) *
                        size_t(uint8_t(head[14]) | (uint8_t(head[15]) << 8));
  const size_t packet = 1 + size_t(uint8_t(head[16])) / 8;
  std::string body;
  for (size_t n = 0; n < (pixels + 127) / 128 && body.size() < (size_t{1} << 20); ++n) {
    body += char(0xFF);
    body.append(packet - 1, char(0x5A));
  }
  return body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch_dir scratch("mox_texture_budget_fuzz");
  scratch.enter();
  texture_budget budget;
  if (size > kMostRecords * kRecord) size = kMostRecords * kRecord;
  for (size_t at = 0; at + kRecord <= size; at += kRecord) {
    const uint8_t* r = data + at;
    const uint32_t id = r[1] & 7;
    if (r[0] & 1) {
      budget.release(id);
      continue;
    }
    const std::string head = header(r);
    const std::string bytes = (r[0] & 8) && !(r[0] & 2) ? head + runs(head) : head;
    scratch_dir::write("image", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // The file's length: as written, or longer by up to a few hundred MiB.
    if (r[7]) std::filesystem::resize_file("image", bytes.size() + (uint64_t(r[7]) << 20));
    texture_file file;
    if (!read_texture_file(nullptr, budget, id, "image", image_file_plan, "Texture", file)) continue;
    if (file.bytes.size() > kDdsHeaderSize + kGameFileMaxBytes * 2) std::abort();
    const bool dds = (r[0] & 2) != 0;
    tga_image* tga = dds ? nullptr : tga_decode(file.bytes.data(), file.bytes.size(), "image");
    dds_image* dxt = dds ? dds_from_bytes(file.bytes.data(), file.bytes.size()) : nullptr;
    if (tga && size_t(tga->width) * size_t(tga->height) * size_t(tga->bytes_per_pixel) > kGameFileMaxBytes)
      std::abort();
    if (dxt && dxt->pixels_size > kGameFileMaxBytes * 2) std::abort();
    if (tga || dxt) budget.hold(id, file.texture_bytes);
    tga_free(tga);
    free_dds(dxt);
    if (budget.held() > budget.limit()) std::abort();
  }
  scratch.leave();
  return 0;
}
