// Any bytes as a font description file: read into a font record, then every
// code and colour code measured with it. Nothing may read or write outside
// the record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/font_file.h"
#include "common/fuzz/scratch_dir.h"
#include "engine/text_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch_dir scratch("mox_font_fuzz");
  static const std::string every_code = [] {
    std::string text;
    for (int c = 1; c < 256; c++) text += static_cast<char>(c);
    return text + "^1^Z^\xA4^";
  }();
  scratch.enter();
  scratch_dir::write("fuzz.dat", data, size);
  font_record font{};
  const int32_t read = read_font_file(&font, "fuzz.dat", nullptr);
  scratch.leave();
  if (read != 1) return 0;
  volatile float sink = text_width_pixels(font, every_code.c_str(), 1.0f);
  sink = text_height_units(font, every_code.c_str());
  for (int c = 0; c < 256; c++) sink = glyph_advance(font, static_cast<unsigned char>(c), 0.5f);
  (void)sink;
  return 0;
}
