// Seeds of sound_sheet_fuzzer: the demo tree's sounds, and each cut after its
// header with no samples, two samples' bytes and a data chunk that claims
// more than the file holds.
#include "common/fuzz/demo_seeds.h"

int main(int argc, char** argv) {
  using namespace demo_seeds;
  return run(argc, argv, [](corpus& out) {
    std::vector<fs::path> sounds = files(".", ".wav");
    for (const auto& f : files("gui/assets", ".wav")) sounds.push_back(f);
    for (const auto& f : sounds) {
      const bytes wav = read(f);
      const std::string name = f.stem().string();
      out.put(name + ".wav", wav);
      if (wav.size() < 44) continue;
      for (size_t keep : {0u, 2u}) {
        bytes cut(wav.begin(), wav.begin() + 44 + keep);
        cut[40] = static_cast<uint8_t>(keep);
        cut[41] = cut[42] = cut[43] = 0;
        out.put(name + "_" + std::to_string(keep) + ".wav", cut);
      }
      bytes claims(wav.begin(), wav.begin() + 48);
      claims[43] = 0x7F;
      out.put(name + "_claims.wav", claims);
    }
  });
}
