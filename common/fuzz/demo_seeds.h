#pragma once
// What the seed programs of the fuzz targets share: the demo game tree they
// take their files from (the folder in MOX_DEMO_TREE, which scripts/fuzz.sh
// points at the default build's tree), and writing a corpus file.
//   int main(int argc, char** argv) {
//     return demo_seeds::run(argc, argv, [](demo_seeds::corpus& out) {
//       for (const auto& f : demo_seeds::files("races", ".dat")) out.put(f.filename(), demo_seeds::read(f));
//     });
//   }
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace demo_seeds {

namespace fs = std::filesystem;
using bytes = std::vector<uint8_t>;

inline fs::path tree() {
  const char* dir = std::getenv("MOX_DEMO_TREE");
  return dir ? fs::path(dir) : fs::path();
}

// The tree's files in a folder with the extension (any case), sorted.
inline std::vector<fs::path> files(const char* folder, const char* extension) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(tree() / folder, ec)) {
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (e.is_regular_file() && ext == extension) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

inline bytes read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bytes text(const std::string& s) { return bytes(s.begin(), s.end()); }

class corpus {
 public:
  explicit corpus(fs::path dir) : dir_(std::move(dir)) {}
  void put(const fs::path& name, const bytes& data) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    ok_ = ok_ && out.good();
    count_++;
  }
  bool ok() const { return ok_; }
  int count() const { return count_; }

 private:
  fs::path dir_;
  bool ok_ = true;
  int count_ = 0;
};

// Writes the corpus into the folder given as the only argument. Fails when
// the demo tree gave nothing to start from.
template <typename Fill>
int run(int argc, char** argv, Fill fill) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MOX_DEMO_TREE=<game tree> %s <corpus folder>\n", argv[0]);
    return 2;
  }
  if (!fs::is_directory(tree())) {
    std::fprintf(stderr, "%s: MOX_DEMO_TREE does not name the demo game tree\n", argv[0]);
    return 2;
  }
  corpus out(fs::absolute(argv[1]));
  fill(out);
  if (!out.ok() || out.count() == 0) {
    std::fprintf(stderr, "%s: no seeds written into %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}

}  // namespace demo_seeds
